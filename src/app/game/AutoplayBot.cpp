#include "app/game/AutoplayBot.h"

#include <cmath>

#include "app/game/AutoplayRoute.h"
#include "app/game/Peek.h"
#include "flow/GameController.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "input/InputTouch.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using platform::Vector2;
using platform::Vector3;

namespace {
// The stick's centre: low on the screen, clear of the panels' buttons.
Vector2 StickCentre(const platform::Screen& screen) {
    return {screen.width * 0.5f, screen.height * 0.3f};
}
float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}  // namespace

AutoplayBot::AutoplayBot(platform::World& world) : world_(world) {
    near_.reserve(64);
}

void AutoplayBot::Tap(platform::InputFrame& frame, Vector2 at) {
    frame.mousePosition = at;
    frame.mouseHeld[0] = tapPhase_ == 0;
    tapPhase_ = tapPhase_ == 0 ? 1 : 0;
}

void AutoplayBot::Poll(platform::InputFrame& frame) {
    frame = {};
    const Vector2 centre = StickCentre(world_.screen());
    GameController* controller = Peek(world_, controller_);
    EGameState state = controller ? controller->GameState() : EGameState::None;
    if (state == EGameState::GamePrepare) {
        holding_ = false;
        Tap(frame, centre);
        return;
    }
    tapPhase_ = 0;
    Character* character = state == EGameState::GamePlaying ? Peek(world_, character_) : nullptr;
    if (!character || character->IsBreak()) {
        holding_ = false;
        return;
    }
    Vector2 dir = Steer(*character);
    if (Length(dir) < 0.05f) {
        holding_ = false;
        return;
    }
    // The stick takes its centre where the press begins, then reads the offset from it.
    frame.mouseHeld[0] = true;
    if (!holding_) {
        holding_ = true;
        frame.mousePosition = centre;
        return;
    }
    InputTouch* stick = Peek(world_, stick_);
    const float radius = stick ? stick->radius : 30;
    float len = Length(dir);
    Vector2 unit(dir.x / len, dir.y / len);
    float reach = std::min(len, 1.0f) * radius * 0.95f;
    frame.mousePosition = {centre.x + unit.x * reach, centre.y + unit.y * reach};
}

Vector2 AutoplayBot::Steer(Character& character) {
    const Vector3 at = character.transform()->position();
    const Core* core = Core::Instance();
    return core && core->CanShot() ? Kite(at) : FollowRoute(at);
}

Vector2 AutoplayBot::Kite(Vector3 at) {
    if (enemyMask_ == 0)
        enemyMask_ = world_.layers().GetMask({"Enemy"});
    near_.clear();
    platform::Physics::OverlapSphereNonAlloc(at, kLookRadius, near_, enemyMask_);
    Vector2 away(0);
    for (platform::Collider* c : near_) {
        Vector3 p = c->transform()->position();
        Vector2 d(at.x - p.x, at.z - p.z);
        float dist = Length(d);
        if (dist < 1e-3f || dist > kKeepDistance)
            continue;
        float push = (kKeepDistance - dist) / kKeepDistance;
        away.x += d.x / dist * push;
        away.y += d.y / dist * push;
    }
    // Circle around the arena's middle, pulled back toward it when far out, so the character
    // neither stands still in a crowd nor pins itself against a wall.
    Vector2 out(at.x, at.z);
    float r = Length(out);
    Vector2 tangent = r > 1e-3f ? Vector2(-out.y / r * circle_, out.x / r * circle_) : Vector2(1, 0);
    Vector2 inward = r > 6 ? Vector2(-out.x / r * (r - 6) * 0.25f, -out.y / r * (r - 6) * 0.25f) : Vector2(0);
    Vector2 dir(away.x * 2 + tangent.x * 0.6f + inward.x, away.y * 2 + tangent.y * 0.6f + inward.y);
    if (near_.empty() && r < 3)
        return Vector2(0);  // nothing to flee: wait in the middle where the gun reaches most
    return dir;
}

Vector2 AutoplayBot::FollowRoute(Vector3 at) {
    // Each level's character walks its own level's route from the start.
    if (character_.Get() != routeOwner_) {
        routeOwner_ = character_.Get();
        route_.Reset();
        waypoint_ = 0;
    }
    AutoplayRoute* route = Peek(world_, route_);
    if (!route)
        return Vector2(0);
    while (waypoint_ < route->waypoints.size()) {
        Vector3 target = route->waypoints[waypoint_];
        Vector2 d(target.x - at.x, target.z - at.z);
        if (Length(d) > route->reach)
            return d;
        ++waypoint_;
    }
    return Vector2(0);
}
