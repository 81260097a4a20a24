#include "ui/UIGamePrepare.h"

#include "flow/GameController.h"
#include "flow/SceneChangeController.h"
#include "input/InputTouch.h"
#include "ui/ButtonClick.h"

namespace {
platform::Delegate<void()> StartOf(UIGamePrepare* panel) {
    return platform::Delegate<void()>::Bind(panel, &UIGamePrepare::StartGame);
}
}  // namespace

void UIGamePrepare::Start() {
    Follow(EEventType::Game_Prepare, true);
    Follow(EEventType::Game_Playing, false);
    Follow(EEventType::Game_Win, false);
    Follow(EEventType::Game_Lose, false);
    SubscribeClick(m_shopBtn, this, &UIGamePrepare::OpenShop);
    InputTouch::Instance();
    InputTouch::OnDown().Add(StartOf(this));
}

void UIGamePrepare::OnDestroy() {
    InputTouch::OnDown().Remove(StartOf(this));
}

void UIGamePrepare::StartGame() {
    // A press in the last frames of a level change (the loading screen gone, the change not yet
    // finished) must not start play: the change's end puts the game back into prepare, and by
    // then no press would start the level any more.
    const auto* change = world().FindObjectOfType<SceneChangeController>();
    if (change && change->runningChanges() > 0)
        return;
    if (GameController* game = GameController::Instance())
        game->ChangeState(EGameState::GamePlaying);
    InputTouch::OnDown().Remove(StartOf(this));
}

void UIGamePrepare::OpenShop() {
    if (GameController* game = GameController::Instance())
        game->ChangeState(EGameState::Shop);
}
