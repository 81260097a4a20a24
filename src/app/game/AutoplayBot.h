// The autoplay player: an input backend that looks at the game and produces what a finger on
// the screen would (the stick's pointer and taps). It reads the world and never writes to it.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

class GameController;

namespace platform {
class World;
}

class AutoplayBot final : public platform::InputBackend {
public:
    explicit AutoplayBot(platform::World& world) : world_(world) {}
    void Poll(platform::InputFrame& frame) override;

private:
    /// Presses for one frame, then lets go for one (a tap) at the point.
    void Tap(platform::InputFrame& frame, platform::Vector2 at);

    platform::World& world_;
    platform::Handle<GameController> controller_;
    int tapPhase_ = 0;  // 0 idle, 1 pressed this frame
};
