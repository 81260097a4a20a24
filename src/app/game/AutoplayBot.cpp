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
#include "gameplay/zones/Shop.h"
#include "input/InputTouch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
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
            if (character && shoppedIn_ != character && Affordable(panelCard_.Get(), *character) && prepare &&
                TapButton(frame, prepare->m_shopBtn.Get())) {
                shoppedIn_ = character;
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
    // With coins for the next instalment, walk into the shop zone; once its card is open and
    // nothing more can be paid, kiting takes the character out again, which closes it.
    Shop* shop = Peek(world_, shop_);
    if (shop && !Shown(overlayCard_.Get()) && Affordable(overlayCard_.Get(), character)) {
        Vector3 p = shop->transform()->position();
        return {p.x - at.x, p.z - at.z};
    }
    return Kite(at);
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
