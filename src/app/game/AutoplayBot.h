// The autoplay player: an input backend that looks at the game and produces what a finger on
// the screen would. It starts a level with a tap, steers the stick while playing (in a level
// with a gun it holds the home zone and steps away from enemies that come close, through open
// floor and around walls and cover; in a level without one it walks the level's AutoplayRoute),
// walks into the shop zone (along the navigation mesh) and taps the upgrade
// card's button when it can pay, and leaves a result for the level it is told through the
// panels' buttons: next, restart, and the debug level list. It reads the world and never writes
// to it: every change it makes goes through the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "flow/EGameState.h"
#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"

class AutoplayRoute;
class Character;
class GameController;
class GamePause;
class SceneChangeController;
class InputTouch;
class Shop;
class ShopItemUI;
class ShopUI;
class UIDebug;
class UIGameLose;
class UIGamePause;
class UIGamePlaying;
class UIGamePrepare;
class UIGameShop;
class UIGameWin;
namespace platform {
class Button;
class Collider;
class World;
}  // namespace platform

class AutoplayBot final : public platform::InputBackend {
public:
    /// Metres within which the bot backs away from an enemy.
    static constexpr float kKeepDistance = 6;
    /// Metres around the character in which it looks for enemies.
    static constexpr float kLookRadius = 12;
    /// Directions the bot weighs when it has to move away from enemies.
    static constexpr int kDirections = 16;
    /// Metres ahead it looks for walls and cover in each direction.
    static constexpr float kProbeLength = 4;
    /// Frames between two choices of direction or path (the choice holds in between).
    static constexpr int kReplanFrames = 3;
    /// Frames after which a walk that has not moved the character counts as blocked.
    static constexpr int kStuckFrames = 30;
    /// Game seconds a result stays on screen before SetKeepPlaying moves on.
    static constexpr double kResultPause = 4;

    explicit AutoplayBot(platform::World& world);
    void Poll(platform::InputFrame& frame) override;

    /// After the current result, go to the level with this table id: the win panel's next
    /// button or the lose panel's restart (a level still in play is given up with the playing
    /// panel's lose button first), then, when that is not the level, the debug list.
    void GoToLevel(int levelId);
    /// On: a result leads on by itself after a few seconds (a win to the table's next level, a
    /// loss to the same level again), for a bot playing on its own in the window. Off by
    /// default: a run decides where each result leads.
    void SetKeepPlaying(bool on) { keepPlaying_ = on; }
    /// Whether a GoToLevel is still on its way.
    bool leaving() const { return target_.has_value(); }

private:
    /// Presses for one frame, then lets go for one (a tap) at the same point.
    void Tap(platform::InputFrame& frame, platform::Vector2 at);
    /// Taps a button that is shown and interactable; false when it is not there. loads: the
    /// button loads a level (it must not be pressed again before the interface is replaced).
    bool TapButton(platform::InputFrame& frame, const platform::Button* button, bool loads = false);
    /// Finishes a tap that is half done; true when it did.
    bool FinishTap(platform::InputFrame& frame);
    /// Taps the buy button of a shown card that can pay; false when there is nothing to buy.
    bool Buy(platform::InputFrame& frame, ShopItemUI* card);
    /// Whether the coins pay the card's next instalment (read from the record, so a hidden,
    /// stale card still tells the truth).
    bool Affordable(const ShopItemUI* card, Character& character) const;
    /// The presses on the way to target_ in a result or prepare state; false when there is
    /// nothing more to do (the level is the target's).
    bool Leave(platform::InputFrame& frame, EGameState state);
    /// With keepPlaying_: picks where the result on screen leads once it has been shown a while.
    void KeepPlaying(EGameState state);
    /// The world direction (x, z) the character should walk, zero to stand.
    platform::Vector2 Steer(Character& character);
    /// The walk for this frame: toward goal (none: stay) along the navigation mesh, around
    /// walls, cover and obstacles, away from the enemies near at. keepHome: leaving the home
    /// zone costs too. The choice is made every kReplanFrames frames and held in between.
    platform::Vector2 Move(platform::Vector3 at, const platform::Vector3* goal, bool keepHome);
    platform::Vector2 FollowRoute(platform::Vector3 at);
    /// Toward the next corner of the navigation mesh's path to goal; straight without a mesh.
    platform::Vector2 PathTo(platform::Vector3 at, platform::Vector3 goal);
    /// The level's home zone for the character now playing (the one nearest its start), else
    /// the arena's middle.
    void FindHome(const Character& character, platform::Vector3 at);
    /// What moving from `from` to `to` costs: enemies close to `to` or brushed on the way and,
    /// with keepHome, distance from the home zone.
    float Cost(platform::Vector3 from, platform::Vector3 to, bool keepHome) const;

    platform::World& world_;
    platform::Handle<GameController> controller_;
    platform::Handle<GamePause> pause_;
    platform::Handle<SceneChangeController> change_;
    platform::Handle<InputTouch> stick_;
    platform::Handle<AutoplayRoute> route_;
    platform::Handle<Character> character_;
    platform::Handle<Shop> shop_;
    platform::Handle<ShopUI> overlay_;
    platform::Handle<UIGameShop> shopPanel_;
    platform::Handle<UIGamePrepare> prepare_;
    platform::Handle<UIGameWin> win_;
    platform::Handle<UIGameLose> lose_;
    platform::Handle<UIGamePlaying> playing_;
    platform::Handle<UIDebug> debug_;
    platform::Handle<UIGamePause> pausePanel_;
    // The interface the last level-loading tap was made on: while it lives, the load is on its
    // way and no button may be pressed twice.
    platform::Handle<UIGameWin> loadingFrom_;
    platform::Handle<ShopItemUI> overlayCard_;
    platform::Handle<ShopItemUI> panelCard_;
    platform::NavMeshPath path_;
    std::size_t corner_ = 0;
    long long plannedAt_ = -1000;   // frame of the last choice of direction or path
    platform::Vector2 heading_{0};  // the direction chosen last (unit, or zero to stand)
    long long stuckCheckAt_ = 0;
    platform::Vector3 stuckCheckPos_{0};
    platform::Vector2 blocked_{0};  // a way found blocked, avoided until blockedUntil_
    long long blockedUntil_ = 0;
    // Levels are told apart by their character's instance id: a new level's character can be
    // made where the last one lived, and an address would take it for the same level.
    std::int64_t homeOwner_ = 0;  // whose level home_ belongs to
    platform::Vector3 home_{0};
    float homeRadius_ = 2;  // metres from home_ still inside the zone
    int wallMask_ = 0;
    std::int64_t routeOwner_ = 0;  // whose level the route position belongs to
    std::int64_t shoppedIn_ = 0;   // the level whose prepare-state shop visit is done
    std::size_t waypoint_ = 0;
    std::vector<platform::Collider*> near_;
    std::optional<int> target_;
    int enemyMask_ = 0;
    bool tapping_ = false;      // pressed last frame; the release comes next
    bool tapLoads_ = false;     // the tap under way loads a level
    bool loadPending_ = false;  // a loading tap was made and its interface still lives
    bool loadedSinceTarget_ = false;
    platform::Vector2 tapAt_{0};
    bool holding_ = false;
    bool keepPlaying_ = false;
    double resultSeenAt_ = -1;  // game time the current result was first seen
};
