/*
 * Runs a level from its creation to its result. Awake collects the actors, Start puts the
 * component to sleep, and the Game_Playing event wakes it so that Update can drive the character,
 * the enemies and the end test. CheckEnd decides the result once and latches it in isOver; Win and
 * Lose then stop play and change the game state from a timer.
 */
#include "gameplay/level/Core.h"

#include "events/EventCenter.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "flow/GameController.h"
#include "foundation/Extension.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "timing/TimerExtensions.h"
#include "ui/Cheat.h"

namespace {

void TriggerPlaying() {
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Playing));
}

}  // namespace

void Core::Awake() {
    world().State<Slot>().instance = this;
    cameraController = world().FindObjectOfType<::CameraController>();
    character = world().FindObjectOfType<::Character>();
    enemyManager = gameObject()->GetComponent<::EnemyManager>();
    for (Obstacle* o : world().FindObjectsOfType<Obstacle>())
        obstacles.emplace_back(o);
    for (ObstaclePlace* p : world().FindObjectsOfType<ObstaclePlace>())
        obstaclePlaces.emplace_back(p);

    // A level scene without these cannot be played; say which part is missing.
    auto& console = world().console();
    const std::string where =
        "[Brelka] Core in scene \"" + (gameObject()->scene() ? gameObject()->scene()->name() : "") + "\": ";
    if (!character)
        console.LogError(where + "no Character in the level");
    if (!enemyManager)
        console.LogError(where + "no EnemyManager on the object \"" + name() + "\"");
    if (!cameraController)
        console.LogError(where + "no CameraController in the level");
}

void Core::Start() {
    // Keeps Update from running until OnGamePlaying enables the component again.
    SetEnabled(false);
    EventManager::Instance()->AddListener(EEventType::Game_Playing,
                                          EventHandle::Bind(this, &Core::OnGamePlaying), gameObject());
    // The binding outlives the level; one per run, not one more per level played.
    Cheat::Remove(platform::KeyCode::Space, &TriggerPlaying);
    Cheat::Add(platform::KeyCode::Space, &TriggerPlaying);
    ::Character* c = character.Get();
    // Read once, here: a gun picked up or lost later does not change it. It also decides whether
    // CheckEnd accepts cut paths as a win, which is why the obstacle places lose their navigation
    // obstacles below when there is a gun.
    canShot = c && c->GunSystem() && c->GunSystem()->GetGun();
    if (canShot)
        for (auto& place : obstaclePlaces)
            if (ObstaclePlace* p = place.Get())
                if (platform::NavMeshObstacle* nav = p->meshObstacle.Get())
                    world().Destroy(nav);
}

bool Core::OnGamePlaying(const IEvent&) {
    SetEnabled(true);
    return true;
}

void Core::Update() {
    ::Character* c = character.Get();
    ::EnemyManager* enemies = enemyManager.Get();
    if (!c || !enemies)
        return;  // reported on creation
    c->Think();
    enemies->Think();
    // Tested after both thinks, so damage they deal counts in the same frame.
    CheckEnd();
}

void Core::CheckEnd() {
    // Needed because a win by cut paths leaves this component enabled until its timer fires:
    // without the latch, each frame of that wait would start another timer, and a death during it
    // could still turn the win into a loss.
    if (isOver)
        return;
    ::Character* c = character.Get();
    ::EnemyManager* enemies = enemyManager.Get();
    // Tested before the wins, so a character who falls in the same frame as the last enemy loses.
    if (c->Health() <= 0) {
        isOver = true;
        Lose();
        return;
    }
    // Both halves are needed: the pool is also empty between waves, and IsEnd already holds while
    // the last wave's enemies are still alive.
    if ((!enemies->pool || enemies->pool->ActiveCount() == 0) && enemies->IsEnd()) {
        isOver = true;
        Win();
        return;
    }
    if (!canShot && EveryPathCut()) {
        for (auto& o : obstacles)
            if (Obstacle* obstacle = o.Get())
                obstacle->Freeze();
        isOver = true;
        // Win adds its own delay, so the state changes 2 + 1 = 3 seconds after the paths were cut.
        Utility::StartTimer(*this, kBlockedWinDelay, platform::Delegate<void()>::Bind(this, &Core::Win));
    }
}

bool Core::EveryPathCut() {
    ::EnemyManager* enemies = enemyManager.Get();
    // With no enemies the loop below would find no open path and report true, giving a win before
    // the first wave or between two waves.
    if (!enemies->pool || enemies->pool->ActiveCount() == 0)
        return false;
    for (Enemy* e : enemies->pool->ActiveList())
        if (!e || !e->PathFail())
            return false;
    return true;
}

void Core::StopPlay() {
    SetEnabled(false);
    // Update no longer makes the character think, so the movement input is set to zero here.
    if (::Character* c = character.Get())
        if (RigidbodyMovement* m = c->movement.Get())
            m->Input(platform::Vector3(0));
    if (::CameraController* cam = cameraController.Get())
        cam->EndPlay();
}

void Core::Win() {
    SetEnabled(false);
    if (::Character* c = character.Get()) {
        if (::GunSystem* g = c->GunSystem())
            g->SetGunState(false);
        if (CharacterAnimator* a = c->anim.Get())
            if (platform::Animator* animator = a->animator.Get())
                animator->SetTrigger("Win");
    }
    StopPlay();
    // The callback captures nothing of this level and looks the game controller up only when it
    // fires.
    Utility::StartTimer(*this, kWinDelay, [] {
        Utility::EventCenter::Dispatch("ShopUI", true);
        if (GameController* game = GameController::Instance())
            game->ChangeState(EGameState::GameWin);
    });
}

void Core::Lose() {
    StopPlay();
    Utility::StartTimer(*this, kLoseDelay, [] {
        Utility::EventCenter::Dispatch("ShopUI", true);
        if (GameController* game = GameController::Instance())
            game->ChangeState(EGameState::GameLose);
    });
}
