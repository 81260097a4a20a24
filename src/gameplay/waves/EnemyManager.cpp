/*
 * Spawns a level's enemies in waves and scales their values. The Game_Playing event starts the
 * first wave; after that the pool's recycle notification calls SpawnNext, which starts another
 * wave only when no enemy is active and no routine is running. SpawnRoutine waits out the delays
 * and calls SpawnOne for each enemy, which takes it from the pool, places it and weights it. Core
 * calls Think each frame and reads IsEnd and the pool's active count to decide the win.
 */
#include "gameplay/waves/EnemyManager.h"

#include <exception>
#include <string>

#include "diagnostics/Debugger.h"
#include "events/EventCenter.h"
#include "events/EventManager.h"
#include "foundation/MathFunction.h"
#include "foundation/PoolManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/zones/HomePlace.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/Fields.h"
#include "timing/Timer.h"

using platform::Vector3;
using Pool = Utility::Pool<Enemy*>;

void EnemyManager::Awake() {
    pool = &Utility::PoolManager::CreatePool<Enemy*>("Enemy",
                                                     Pool::CreateFunction::Bind(this, &EnemyManager::Create));
    // Set on each creation, since the pool may come from an earlier level. The binding points at
    // this component, so OnDestroy has to take it off again.
    pool->OnRecycle = Pool::Notification::Bind(this, &EnemyManager::SpawnNext);
}

void EnemyManager::Start() {
    if (EventManager* events = EventManager::Instance())
        events->AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &EnemyManager::OnGamePlaying),
                            gameObject());
    // A copy of the template gives its values; it takes no part in play.
    if (Enemy* copy = platform::Instantiate(source, transform())) {
        // Later weightings all multiply these values, so they are read before any weight is
        // applied. The copy comes straight from the template and not from the pool, so it never
        // counts as an active enemy.
        defalutEnemyValue_ = copy->GetValue();
        copy->gameObject()->SetActive(false);
        world().Destroy(copy->gameObject());
    } else if (!settings.empty()) {
        // Shares its flag with SpawnOne, so a missing source is reported once and not again by
        // each failed spawn.
        reportedNoSource_ = true;
        BK::Debugger::LogError("[Brelka] EnemyManager '" + name() +
                               "': its source is missing or is no Enemy, so no wave can spawn");
    }
    if (!settings.empty() && areas.empty())
        BK::Debugger::LogError("[Brelka] EnemyManager '" + name() +
                               "' has waves but no spawn area: nothing will spawn");
}

void EnemyManager::OnDestroy() {
    // The pool outlives this scene: leave nothing of it listed there.
    Pool* registered = Utility::PoolManager::TryGetPool<Enemy*>("Enemy");
    if (!registered || registered != pool)
        return;
    // Compared first, so that a notification bound by another manager stays in place. Ours goes
    // before ClearAll, so that emptying the pool cannot start a wave on a component being
    // destroyed.
    if (pool->OnRecycle == Pool::Notification::Bind(this, &EnemyManager::SpawnNext))
        pool->OnRecycle = {};
    pool->ClearAll();
}

Enemy* EnemyManager::Create() {
    return platform::Instantiate(source, transform());
}

bool EnemyManager::OnGamePlaying(const IEvent&) {
    SpawnNext();
    return true;
}

void EnemyManager::SpawnNext() {
    // Active enemies hold a wave back only once the first has begun. The spawning_ test covers a
    // wave whose early enemies all die before the rest have appeared, and IsEnd keeps
    // currentIndex_ inside settings for the routine.
    if (areas.empty() || settings.empty() || (pool->ActiveCount() > 0 && start_) || spawning_ || IsEnd())
        return;
    // The wave may take these sleeping enemies out of the pool again, so timers still held under
    // them are completed first.
    for (int i = 0; i < pool->SleepCount(); ++i)
        Utility::Timer::Complete(pool->SleepList()[static_cast<std::size_t>(i)]);
    StartRoutine(SpawnRoutine());
}

platform::Routine EnemyManager::SpawnRoutine() {
    spawning_ = true;
    start_ = true;
    // A copy, so the routine does not depend on the list's storage across its waits.
    const SpawnSetting setting = settings[static_cast<std::size_t>(currentIndex_)];
    currentWeight_ = setting.weight;
    if (setting.delay > 0) {
        try {
            Utility::EventCenter::Dispatch<float>("CountDown", setting.delay);
        } catch (const std::exception& e) {
            // The countdown display failing must not stop the wave.
            BK::Debugger::LogException(e);
        }
        co_await platform::WaitForSeconds(setting.delay);
    }
    for (int i = 0; i < setting.count; ++i) {
        // The interval also precedes the first enemy: with delay 3, interval 0.5 and count 4,
        // enemies appear at about 3.5, 4, 4.5 and 5 seconds.
        if (setting.interval > 0)
            co_await platform::WaitForSeconds(setting.interval);
        SpawnOne();
    }
    spawning_ = false;
    // Counted only after the last spawn, so IsEnd means that all waves are out, not that their
    // enemies are dead.
    ++currentIndex_;
}

void EnemyManager::SpawnOne() {
    platform::Random& random = world().random();
    const SpawnArea& area = areas[static_cast<std::size_t>(random.Range(0, static_cast<int>(areas.size())))];
    Vector3 point = SpawnPoint(area);
    Enemy* enemy = pool->Get();
    if (!enemy) {
        // An empty entry left counted as active would hold back both the next wave and the win, as
        // each waits for ActiveCount to reach 0.
        pool->Clear(nullptr);
        if (!reportedNoSource_) {
            reportedNoSource_ = true;
            BK::Debugger::LogError("[Brelka] EnemyManager '" + name() +
                                   "': its source gave no Enemy to spawn");
        }
        return;
    }
    // Off the mesh, only the first case is logged; the enemy stays in play and still gets its
    // values below.
    if (!enemy->OnSpawn(point) && !reportedOffMesh_) {
        reportedOffMesh_ = true;
        BK::Debugger::LogError(platform::Format(
            "[Brelka] EnemyManager '{0}': spawn point ({1}, {2}, {3}) is off the navigation mesh", name(),
            point.x, point.y, point.z));
    }
    // The weight follows where the character is at this moment; Fever re-weights the enemies
    // already out.
    SetEnemyValueWithWeight(*enemy, HomePlace::InHome() ? currentWeight_ : feverWeight);
}

Vector3 EnemyManager::SpawnPoint(const SpawnArea& area) {
    platform::Random& random = world().random();
    Vector3 point;
    if (area.inside) {
        // The distance is drawn directly, not by area, so points crowd towards the centre: with
        // range 10, about half fall within 5, which is only a quarter of the disc.
        float distance = random.Range(0.0f, area.range);
        int degree = random.Range(0, 360);
        point = BK::MathFunction::GetVectorTF(area.position, distance, static_cast<float>(degree));
    } else {
        int degree = random.Range(0, 360);
        point = BK::MathFunction::GetVectorTF(area.position, area.range, static_cast<float>(degree));
        // Strays from the rim by at most tolerance on x and on z: with range 10 and tolerance 2, a
        // point ends up roughly 8 to 12 from the centre.
        Vector3 stray = random.insideUnitSphere();
        point.x += stray.x * area.tolerance;
        point.z += stray.z * area.tolerance;
    }
    // Spawn points take this object's height, whatever the height of the area.
    point.y = transform()->position().y;
    return point;
}

void EnemyManager::Think() {
    // Core calls this every frame, but the crowd thinks on every fourth: about 15 times a second
    // at 60 frames.
    if (world().time().frameCount() % 4 != 0 || !enabled())
        return;
    // Where the character's body is, asked once for the pass (a think moves no body and makes
    // none): most of the crowd is plainly out of reach and needs no physics query for it.
    // Enemies share their source's attack layers; one with others asks the physics itself.
    BodyBall bodies;
    // Stays null without a character, without active enemies or when SoleBodyOn fails; the enemies
    // then think without the shortcut.
    const BodyBall* known = nullptr;
    const Core* core = Core::Instance();
    const Character* hero = core ? core->Character() : nullptr;
    if (hero && pool->ActiveCount() > 0)
        if (const Enemy* first = pool->ActiveList()[0];
            first && hero->SoleBodyOn(first->AttackLayers(), bodies))
            known = &bodies;
    // By index into the live list: a step that changed the pool must not leave a stale view.
    for (int i = 0; i < pool->ActiveCount(); ++i)
        if (Enemy* enemy = pool->ActiveList()[static_cast<std::size_t>(i)])
            enemy->Think(known);
}

void EnemyManager::Fever(bool fever) {
    const EnemyWeight& weight = fever ? feverWeight : currentWeight_;
    for (int i = 0; i < pool->ActiveCount(); ++i)
        if (Enemy* enemy = pool->ActiveList()[static_cast<std::size_t>(i)])
            SetEnemyValueWithWeight(*enemy, weight);
}

void EnemyManager::SetEnemyValueWithWeight(Enemy& enemy, const EnemyWeight& weight) {
    // Scales from the template and not from the enemy's present values, so repeated changes do not
    // compound: template health 10 gives 20 at weight 2, then 30 at weight 3, not 60.
    const EnemyValue& v = defalutEnemyValue_;
    enemy.SetValue(v.health * weight.health, v.speed * weight.speed, v.attack * weight.attack,
                   v.mass * weight.mass);
}

void EnemyManager::EditableFields(EnemyManager& c, platform::FieldVisitor& v) {
    using platform::Field;
    Field(v, "source", c.source);
    Field(v, "feverWeight", c.feverWeight);
    Field(v, "areas", c.areas);
    Field(v, "settings", c.settings);
}
