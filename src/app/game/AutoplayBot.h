// The autoplay player: an input backend that looks at the game and produces what a finger on
// the screen would: a tap to start a level, and the stick's pointer while playing. In a level
// with a gun it keeps its distance from the enemies near it and circles the arena; in a level
// without one it walks the level's AutoplayRoute. It reads the world and never writes to it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

class AutoplayRoute;
class Character;
class GameController;
class InputTouch;
namespace platform {
class Collider;
class World;
}  // namespace platform

class AutoplayBot final : public platform::InputBackend {
public:
    /// Metres within which the bot backs away from an enemy.
    static constexpr float kKeepDistance = 6;
    /// Metres around the character in which it looks for enemies.
    static constexpr float kLookRadius = 12;

    explicit AutoplayBot(platform::World& world);
    void Poll(platform::InputFrame& frame) override;

private:
    /// Presses for one frame, then lets go for one (a tap) at the point.
    void Tap(platform::InputFrame& frame, platform::Vector2 at);
    /// The world direction (x, z) the character should walk, zero to stand.
    platform::Vector2 Steer(Character& character);
    platform::Vector2 Kite(platform::Vector3 at);
    platform::Vector2 FollowRoute(platform::Vector3 at);

    platform::World& world_;
    platform::Handle<GameController> controller_;
    platform::Handle<InputTouch> stick_;
    platform::Handle<AutoplayRoute> route_;
    platform::Handle<Character> character_;
    const Character* routeOwner_ = nullptr;  // whose level the route position belongs to
    std::size_t waypoint_ = 0;
    std::vector<platform::Collider*> near_;
    int enemyMask_ = 0;
    int tapPhase_ = 0;  // 0 idle, 1 pressed this frame
    bool holding_ = false;
    float circle_ = 1;  // which way the bot circles
};
