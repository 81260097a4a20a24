#include "app/game/AutoplayBot.h"

#include "app/game/Peek.h"
#include "flow/GameController.h"
#include "platform/core/World.h"

void AutoplayBot::Tap(platform::InputFrame& frame, platform::Vector2 at) {
    frame.mousePosition = at;
    frame.mouseHeld[0] = tapPhase_ == 0;
    tapPhase_ = tapPhase_ == 0 ? 1 : 0;
}

void AutoplayBot::Poll(platform::InputFrame& frame) {
    frame = {};
    const platform::Screen& screen = world_.screen();
    const platform::Vector2 middle(screen.width * 0.5f, screen.height * 0.4f);
    GameController* controller = Peek(world_, controller_);
    EGameState state = controller ? controller->GameState() : EGameState::None;
    if (state == EGameState::GamePrepare)
        Tap(frame, middle);
}
