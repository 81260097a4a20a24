// The level's controller. It finds the level's actors when the scene is created, stays idle
// until the game enters the playing state, then drives the level each frame (the character
// thinks, the enemies think, the end of the level is tested) and, once the level is won or
// lost, stops play and hands over to the game state after a short delay.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/World.h"

class CameraController;
class Character;
class EnemyManager;
class IEvent;
class Obstacle;
class ObstaclePlace;

class Core : public platform::Component {
public:
    /// Seconds from a win by waves to the state change.
    static constexpr float kWinDelay = 1;
    /// Seconds from a loss to the state change.
    static constexpr float kLoseDelay = 2;
    /// Seconds from every enemy path being cut to the win (which then waits kWinDelay).
    static constexpr float kBlockedWinDelay = 2;

    /// The most recently created Core (kept until the next one is created); null before the
    /// first and once it is gone.
    static Core* Instance() {
        platform::World* world = platform::World::CurrentOrNull();
        return world ? world->State<Slot>().instance.Get() : nullptr;
    }

    ::Character* Character() const { return character.Get(); }
    ::EnemyManager* EnemyManager() const { return enemyManager.Get(); }
    ::CameraController* CameraController() const { return cameraController.Get(); }
    /// The character carries a gun in this level.
    bool CanShot() const { return canShot; }
    /// The end of the level has been decided.
    bool IsOver() const { return isOver; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Slot {
        platform::Handle<Core> instance;
    };

    bool OnGamePlaying(const IEvent& evt);
    void CheckEnd();
    bool EveryPathCut();
    void Win();
    void Lose();
    void StopPlay();

    platform::Handle<::CameraController> cameraController;
    platform::Handle<::Character> character;
    platform::Handle<::EnemyManager> enemyManager;
    std::vector<platform::Handle<Obstacle>> obstacles;
    std::vector<platform::Handle<ObstaclePlace>> obstaclePlaces;
    bool canShot = false;
    bool isOver = false;
};
