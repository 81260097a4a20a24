#include "app/game/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "app/game/AutoplayRoute.h"
#include "app/game/Peek.h"
#include "data/DICT_LEVEL.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "flow/GamePause.h"
#include "flow/SceneChangeController.h"
#include "gameplay/character/Character.h"
#include "gameplay/character/CoinManager.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/HomePlace.h"
#include "gameplay/zones/Shop.h"
#include "input/InputTouch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "save/GameSaver.h"
#include "ui/ShopItemUI.h"
#include "ui/ShopUI.h"
#include "ui/UIDebug.h"
#include "ui/UIDebugLevelItem.h"
#include "ui/UIGameLose.h"
#include "ui/UIGamePause.h"
#include "ui/UIGamePlaying.h"
#include "ui/UIGamePrepare.h"
#include "ui/UIGameShop.h"
#include "ui/UIGameWin.h"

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
bool Shown(const platform::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}
ShopItemUI* CardOf(const platform::Component* holder) {
    return holder ? holder->gameObject()->GetComponentInChildren<ShopItemUI>(true) : nullptr;
}
}  // namespace

AutoplayBot::AutoplayBot(platform::World& world) : world_(world) {
    near_.reserve(64);
}

void AutoplayBot::GoToLevel(int levelId) {
    target_ = levelId;
    loadedSinceTarget_ = false;
}

void AutoplayBot::Tap(platform::InputFrame& frame, Vector2 at) {
    tapAt_ = at;
    tapping_ = true;
    frame.mousePosition = at;
    frame.mouseHeld[0] = true;
}

bool AutoplayBot::FinishTap(platform::InputFrame& frame) {
    if (!tapping_)
        return false;
    // The release lands where the press did: a click needs both on the same control.
    tapping_ = false;
    frame.mousePosition = tapAt_;
    frame.mouseHeld[0] = false;
    if (tapLoads_) {
        tapLoads_ = false;
        loadingFrom_ = Peek(world_, win_);
        loadPending_ = true;
    }
    return true;
}

bool AutoplayBot::TapButton(platform::InputFrame& frame, const platform::Button* button, bool loads) {
    if (!button || !button->IsInteractable())
        return false;
    const auto* rect = button->gameObject()->GetComponent<platform::RectTransform>();
    if (!rect)
        return false;
    if (holding_) {
        holding_ = false;  // let go of the stick first: a tap must begin as a new press
        return true;
    }
    platform::Rect r = rect->pixelRect();
    Tap(frame, {r.x + r.width / 2, r.y + r.height / 2});
    tapLoads_ = loads;
    return true;
}

bool AutoplayBot::Buy(platform::InputFrame& frame, ShopItemUI* card) {
    if (!Shown(card) || !card->canClick())
        return false;
    return TapButton(frame, card->button_Sure.Get());
}

bool AutoplayBot::Affordable(const ShopItemUI* card, Character& character) const {
    GunSystem* guns = character.GunSystem();
    if (!card || !guns || card->config.empty())
        return false;
    const int last = static_cast<int>(card->config.size()) - 1;
    const int index = std::min(last, guns->GunIndex());
    if (index < guns->GunIndex())
        return false;  // every upgrade bought
    const std::vector<std::int32_t>& costs = card->config[static_cast<std::size_t>(index)].costs;
    if (costs.empty())
        return false;
    const int paid =
        std::clamp(GameSaver::Instance().Record().gun.costIndex, 0, static_cast<int>(costs.size()) - 1);
    return character.CoinManager().AllCoin() >= costs[static_cast<std::size_t>(paid)];
}

bool AutoplayBot::Leave(platform::InputFrame& frame, EGameState state) {
    if (!target_)
        return false;
    if (loadPending_) {
        if (loadingFrom_.Get())
            return true;  // the level is loading: no second press
        loadPending_ = false;
        loadedSinceTarget_ = true;
    }
    if (state == EGameState::GameWin) {
        UIGameWin* win = Peek(world_, win_);
        TapButton(frame, win ? win->m_nextBtn.Get() : nullptr, true);
        return true;
    }
    if (state == EGameState::GameLose) {
        UIGameLose* lose = Peek(world_, lose_);
        TapButton(frame, lose ? lose->m_restartBtn.Get() : nullptr, true);
        return true;
    }
    if (state == EGameState::GamePlaying) {
        // A level given up while still in play: the playing panel's lose button ends it.
        UIGamePlaying* playing = Peek(world_, playing_);
        TapButton(frame, playing ? playing->m_loseBtn.Get() : nullptr);
        return true;
    }
    if (state != EGameState::GamePrepare)
        return true;
    GameLevelManager* levels = GameLevelManager::Instance();
    const int current = levels->currentLevel() ? levels->currentLevel()->ID : 0;
    if (loadedSinceTarget_ && current == *target_) {
        target_.reset();
        return false;
    }
    // Not the level asked for: the debug panel's level list has a button for every level.
    UIDebug* debug = Peek(world_, debug_);
    if (!debug)
        return true;
    platform::GameObject* list = debug->m_debugPanel.Get();
    if (!list || !list->activeInHierarchy()) {
        TapButton(frame, debug->m_debugBtn.Get());
        return true;
    }
    // Looked up only on the few frames the panel is open on the way.
    for (UIDebugLevelItem* item : world_.FindObjectsOfType<UIDebugLevelItem>())
        if (item->m_levelid == *target_) {
            TapButton(frame, item->m_btn.Get(), true);
            break;
        }
    return true;
}

void AutoplayBot::KeepPlaying(EGameState state) {
    const double now = world_.time().time();
    if (resultSeenAt_ < 0)
        resultSeenAt_ = now;
    if (now - resultSeenAt_ < kResultPause)
        return;
    GameLevelManager* levels = GameLevelManager::Instance();
    const auto& current = levels->currentLevel();
    if (!current)
        return;
    const bool next = state == EGameState::GameWin && DICT_LEVEL::Para().Find(current->NEXT_ID);
    GoToLevel(next ? current->NEXT_ID : current->ID);
}

void AutoplayBot::Poll(platform::InputFrame& frame) {
    frame = {};
    if (FinishTap(frame))
        return;
    const Vector2 centre = StickCentre(world_.screen());
    GameController* controller = Peek(world_, controller_);
    const EGameState state = controller ? controller->GameState() : EGameState::None;
    if (GamePause* pause = Peek(world_, pause_); pause && pause->IsPaused()) {
        UIGamePause* panel = Peek(world_, pausePanel_, true);
        TapButton(frame, panel ? panel->m_resumeBtn.Get() : nullptr);
        return;
    }
    ShopUI* overlay = Peek(world_, overlay_, true);
    if (!overlayCard_.Get())
        overlayCard_ = CardOf(overlay);
    UIGameShop* shopPanel = Peek(world_, shopPanel_, true);
    if (!panelCard_.Get())
        panelCard_ = CardOf(shopPanel);
    Core* core = Core::Instance();
    Character* character = core ? core->Character() : nullptr;

    if (state != EGameState::GameWin && state != EGameState::GameLose)
        resultSeenAt_ = -1;
    switch (state) {
        case EGameState::GameWin:
        case EGameState::GameLose:
            // The shop overlay opens with every result: pay what the coins allow, then move on.
            holding_ = false;
            if (Buy(frame, overlayCard_.Get()))
                return;
            if (keepPlaying_ && !target_)
                KeepPlaying(state);
            Leave(frame, state);
            return;
        case EGameState::GamePrepare: {
            holding_ = false;
            // Nothing to press while a level change is still under way.
            if (const SceneChangeController* change = Peek(world_, change_);
                change && change->runningChanges() > 0)
                return;
            if (Leave(frame, state))
                return;
            // Before the start, the prepare panel's shop button opens the shop once a level.
            UIGamePrepare* prepare = Peek(world_, prepare_);
            if (character && shoppedIn_ != character->GetInstanceID() &&
                Affordable(panelCard_.Get(), *character) && prepare &&
                TapButton(frame, prepare->m_shopBtn.Get())) {
                shoppedIn_ = character->GetInstanceID();
                return;
            }
            Tap(frame, centre);  // the first press outside the controls starts the level
            return;
        }
        case EGameState::Shop:
            holding_ = false;
            if (!Buy(frame, panelCard_.Get()))
                TapButton(frame, shopPanel ? shopPanel->m_closeBtn.Get() : nullptr);
            return;
        case EGameState::GamePlaying:
            if (Leave(frame, state)) {
                holding_ = false;
                return;
            }
            break;
        default:
            holding_ = false;
            return;
    }

    if (!character || character->IsBreak()) {
        holding_ = false;
        return;
    }
    // Standing in the shop zone with the card open: pay every instalment the coins cover.
    if (Buy(frame, overlayCard_.Get()))
        return;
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
    character_ = &character;
    const Vector3 at = character.transform()->position();
    const Core* core = Core::Instance();
    if (!core || !core->CanShot())
        return FollowRoute(at);
    if (homeOwner_ != character.GetInstanceID())
        FindHome(character, at);
    // With coins for the next instalment, walk into the shop zone; once its card is open and
    // nothing more can be paid, the way home takes the character out again, which closes it.
    Shop* shop = Peek(world_, shop_);
    if (shop && !Shown(overlayCard_.Get()) && Affordable(overlayCard_.Get(), character)) {
        const Vector3 goal = shop->transform()->position();
        return Move(at, &goal, false);
    }
    // At home the gun holds the enemies off; elsewhere they grow stronger.
    const bool home = Length(Vector2(home_.x - at.x, home_.z - at.z)) < 0.75f;
    return Move(at, home ? nullptr : &home_, true);
}

void AutoplayBot::FindHome(const Character& character, Vector3 at) {
    homeOwner_ = character.GetInstanceID();
    home_ = Vector3(0);
    homeRadius_ = 0;
    float best = -1;
    // Looked up once a level.
    for (HomePlace* place : world_.FindObjectsOfType<HomePlace>()) {
        Vector3 p = place->transform()->position();
        float d = Length(Vector2(p.x - at.x, p.z - at.z));
        if (best >= 0 && d >= best)
            continue;
        best = d;
        home_ = p;
        homeRadius_ = 0.5f;
        if (const auto* box = place->gameObject()->GetComponent<platform::BoxCollider>()) {
            Vector3 size = box->size() * place->transform()->lossyScale();
            homeRadius_ = std::max(0.5f, std::min(size.x, size.z) / 2 - 0.5f);
        }
    }
}

float AutoplayBot::Cost(Vector3 from, Vector3 to, bool keepHome) const {
    float cost = 0;
    const Vector2 step(to.x - from.x, to.z - from.z);
    const float stepSq = step.x * step.x + step.y * step.y;
    for (const platform::Collider* c : near_) {
        const Vector3 e = c->transform()->position();
        const float dist = Length(Vector2(to.x - e.x, to.z - e.z));
        if (dist < kKeepDistance) {
            float k = (kKeepDistance - dist) / kKeepDistance;
            cost += 4 * k * k;
        }
        // Walking past an enemy within its reach is as bad as ending beside it.
        float u = stepSq > 1e-6f ? ((e.x - from.x) * step.x + (e.z - from.z) * step.y) / stepSq : 0;
        u = std::clamp(u, 0.0f, 1.0f);
        const float pass = Length(Vector2(from.x + step.x * u - e.x, from.z + step.y * u - e.z));
        if (pass < 1.8f)
            cost += (1.8f - pass) * 2;
    }
    if (!keepHome)
        return cost;
    const float out = Length(Vector2(to.x - home_.x, to.z - home_.z)) - homeRadius_;
    if (out > 0)
        cost += 0.25f * out + 0.03f * out * out;
    return cost;
}

Vector2 AutoplayBot::Move(Vector3 at, const Vector3* goal, bool keepHome) {
    if (enemyMask_ == 0)
        enemyMask_ = world_.layers().GetMask({"Enemy"});
    if (wallMask_ == 0)
        wallMask_ = ~(world_.layers().GetMask({"Character", "Enemy", "Bullet", "Ignore Raycast", "UI"}));
    const long long frame = world_.time().frameCount();
    if (frame - plannedAt_ < kReplanFrames)
        return heading_;
    plannedAt_ = frame;

    // A walk that has not moved the character for a while is blocked by something the probes
    // do not see (an enemy's body, a jammed obstacle): try other ways for a while.
    if (frame - stuckCheckAt_ >= kStuckFrames) {
        const bool walking = Length(heading_) > 0.5f;
        if (walking && Length(Vector2(at.x - stuckCheckPos_.x, at.z - stuckCheckPos_.z)) < 0.3f) {
            blocked_ = heading_;
            blockedUntil_ = frame + 2 * kStuckFrames;
        }
        stuckCheckAt_ = frame;
        stuckCheckPos_ = at;
    }
    near_.clear();
    platform::Physics::OverlapSphereNonAlloc(at, kLookRadius, near_, enemyMask_);
    bool threatened = false;
    for (const platform::Collider* c : near_) {
        Vector3 p = c->transform()->position();
        if (Length(Vector2(p.x - at.x, p.z - at.z)) < kKeepDistance)
            threatened = true;
    }
    // The way to the goal: the next corner of its path on the navigation mesh.
    Vector2 toCorner(0);
    float cornerDistance = 0;
    if (goal) {
        toCorner = PathTo(at, *goal);
        cornerDistance = Length(toCorner);
        if (cornerDistance > 1e-3f)
            toCorner = Vector2(toCorner.x / cornerDistance, toCorner.y / cornerDistance);
    }
    if (!threatened && !goal) {
        heading_ = Vector2(0);
        return heading_;
    }

    // How far the character can walk each way before a wall, cover or an obstacle stops it.
    float free[kDirections];
    Vector2 dirs[kDirections];
    const Vector3 eye = at + Vector3(0, 0.5f, 0);
    for (int i = 0; i < kDirections; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kDirections;
        dirs[i] = Vector2(std::cos(a), std::sin(a));
        auto hit = platform::Physics::Raycast(eye, Vector3(dirs[i].x, 0, dirs[i].y), kProbeLength, wallMask_);
        free[i] = hit ? hit->distance : kProbeLength;
    }
    // Standing still is one choice; each open direction is another.
    float best = goal ? 1e9f : Cost(at, at, keepHome);
    Vector2 choice(0);
    for (int i = 0; i < kDirections; ++i) {
        // The body is wider than a ray: the neighbouring rays tell a pillar's corner.
        const float room =
            std::min({free[i], free[(i + 1) % kDirections], free[(i + kDirections - 1) % kDirections]});
        const float walk = std::min(2.5f, room - 0.6f);
        if (walk < 0.3f)
            continue;
        const Vector3 to = at + Vector3(dirs[i].x * walk, 0, dirs[i].y * walk);
        float cost = threatened ? Cost(at, to, keepHome) : 0;
        cost += 0.4f * (kProbeLength - room);  // walls close ahead pin the character
        cost -= 0.6f * (dirs[i].x * heading_.x + dirs[i].y * heading_.y);  // keep going rather than dither
        if (goal)
            cost -= 1.5f * (dirs[i].x * toCorner.x + dirs[i].y * toCorner.y);
        if (frame < blockedUntil_)
            cost += 4 * std::max(0.0f, dirs[i].x * blocked_.x + dirs[i].y * blocked_.y);
        if (cost < best) {
            best = cost;
            choice = dirs[i];
        }
    }
    // With the way clear, head straight for the corner rather than the nearest of the sixteen.
    if (goal && !threatened && choice.x * toCorner.x + choice.y * toCorner.y > 0.98f)
        choice = toCorner;
    heading_ = choice;
    return heading_;
}

Vector2 AutoplayBot::PathTo(Vector3 at, Vector3 goal) {
    const Vector2 straight(goal.x - at.x, goal.z - at.z);
    auto* nav = world_.GetSystem<platform::NavigationSystem>();
    if (!nav)
        return straight;
    corner_ = 0;
    if (!nav->CalculatePath(at, goal, path_))
        return straight;
    const auto& corners = path_.corners();
    while (corner_ < corners.size()) {
        const Vector2 d(corners[corner_].x - at.x, corners[corner_].z - at.z);
        if (Length(d) > 0.4f)
            return d;
        ++corner_;
    }
    return straight;
}

Vector2 AutoplayBot::FollowRoute(Vector3 at) {
    // Each level's character walks its own level's route from the start.
    const std::int64_t walker = character_.Get() ? character_.Get()->GetInstanceID() : 0;
    if (walker != routeOwner_) {
        routeOwner_ = walker;
        route_.Reset();
        waypoint_ = 0;
    }
    AutoplayRoute* route = Peek(world_, route_);
    if (!route)
        return Vector2(0);
    while (waypoint_ < route->waypoints.size()) {
        Vector3 target = route->waypoints[waypoint_];
        Vector2 d(target.x - at.x, target.z - at.z);
        if (Length(d) <= route->reach) {
            ++waypoint_;
            continue;
        }
        if (waypoint_ == 0)
            return d;
        // Keep to the line from the last waypoint: a push that starts beside it turns the
        // obstacle and jams it instead of sliding it into its place.
        Vector3 from = route->waypoints[waypoint_ - 1];
        Vector2 line(target.x - from.x, target.z - from.z);
        float lineSq = line.x * line.x + line.y * line.y;
        if (lineSq < 1e-6f)
            return d;
        float u = std::clamp(((at.x - from.x) * line.x + (at.z - from.z) * line.y) / lineSq, 0.0f, 1.0f);
        Vector2 off(from.x + line.x * u - at.x, from.z + line.y * u - at.z);
        float len = Length(d);
        return {d.x / len + off.x * 3, d.y / len + off.y * 3};
    }
    return Vector2(0);
}
