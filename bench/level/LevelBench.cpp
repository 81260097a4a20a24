// A frame of a shipped level in full play: 200 enemies chasing the character and 100 bullets in
// flight, beside the same arena with the same bodies and navigation agents stepped without the
// game's components (the physics steps and agent updates alone), in the same run. Prints the
// ratio of the two, the heap allocations of a steady frame, and how much faster than real time
// a headless level with 30 enemies runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "LevelWorld.h"
#include "foundation/Pool.h"
#include "foundation/PoolManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/guns/Bullet.h"
#include "gameplay/guns/Gun.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;
using bench_level::LevelWorld;

constexpr const char* kBigLevel = "Level5";
constexpr const char* kSmallLevel = "Level1";
constexpr int kEnemies = 200;
constexpr int kBullets = 100;
constexpr int kWarmUpFrames = 120;

/// A point on a circle around the arena's centre, for enemy and bullet starts.
Vector3 OnCircle(float radius, float degrees, float height = 0) {
    float a = glm::radians(degrees);
    return {radius * std::sin(a), height, radius * std::cos(a)};
}

// The level in full play: the waves emptied so that exactly the enemies placed here are out,
// the character too strong to die and the bullets harmless, so the frame stays the same frame.
class GameArena {
public:
    GameArena(const char* scene, int enemies, int bullets) : level_(scene), bullets_(bullets) {
        Core* core = Core::Instance();
        hero_ = core->Character();
        hero_->SetMaxHealth(1e9f);
        hero_->ResetHealth();
        EnemyManager* waves = core->EnemyManager();
        waves->settings.clear();
        for (int i = 0; i < enemies; ++i) {
            Enemy* e = waves->pool->Get();
            e->OnSpawn(OnCircle(12.0f + static_cast<float>(i % 5), 360.0f * i / enemies));
            EnemyValue v = e->GetValue();
            e->SetValue(1e9f, v.speed, v.attack, v.mass);
        }
        level_.StartPlay();
        if (bullets_ > 0) {
            bulletPool_ = Utility::PoolManager::TryGetPool<Handle<Bullet>>(Gun::kBulletPool);
            if (!bulletPool_)
                std::fprintf(stderr, "the level has no bullet pool: no gun?\n");
        }
        for (int i = 0; i < kWarmUpFrames; ++i)
            Step();
    }

    void Step() {
        TopUpBullets();
        level_.world().Step();
    }
    int Enemies() const { return Core::Instance()->EnemyManager()->pool->ActiveCount(); }
    int BulletsInFlight() const { return bulletPool_ ? bulletPool_->ActiveCount() : 0; }

private:
    // Shots from all round the arena toward the crowd, as many as have landed since last frame.
    void TopUpBullets() {
        if (!bulletPool_)
            return;
        while (bulletPool_->ActiveCount() < bullets_) {
            Bullet* b = bulletPool_->Get().Get();
            if (!b)
                break;
            float angle = static_cast<float>(shot_++ * 37 % 360);
            Vector3 from = OnCircle(17.0f, angle, 1.0f);
            Vector3 to = OnCircle(3.0f, angle * 3.0f, 1.0f);
            b->attack = 0;  // hits flash the enemies but never kill them: the crowd stays whole
            b->Fire(from, glm::normalize(to - from), 5.0f);
        }
    }

    LevelWorld level_;
    Character* hero_ = nullptr;
    Bullet::BulletPool* bulletPool_ = nullptr;
    int bullets_;
    int shot_ = 0;
};

// The same arena and the same moving parts without the game: capsule bodies with navigation
// agents as the enemy template has them, sent after the character every fourth frame as the
// waves' Think does.
class EngineArena {
public:
    EngineArena(const char* scene, int agents) : level_(scene) {
        World& world = level_.world();
        target_ = Core::Instance()->Character()->transform();
        for (int i = 0; i < agents; ++i) {
            GameObject* go = world.CreateGameObject("Walker", world.ActiveScene());
            go->SetLayer(10);
            go->transform()->SetPosition(OnCircle(12.0f + static_cast<float>(i % 5), 360.0f * i / agents));
            auto* body = go->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetCenter({0, 0.9f, 0});
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            auto* agent = go->AddComponent<NavMeshAgent>();
            agent->speed = 2.5f;
            agent->angularSpeed = 360;
            agent->acceleration = 12;
            agent->radius = 0.4f;
            agents_.push_back(agent);
        }
        for (int i = 0; i < kWarmUpFrames; ++i)
            Step();
    }

    void Step() {
        World& world = level_.world();
        if (world.time().frameCount() % 4 == 0)
            for (NavMeshAgent* a : agents_)
                a->SetDestination(target_->position());
        world.Step();
    }

private:
    LevelWorld level_;
    Transform* target_ = nullptr;
    std::vector<NavMeshAgent*> agents_;
};

void BM_LevelFrame(benchmark::State& state) {
    GameArena arena(kBigLevel, kEnemies, kBullets);
    for (auto _ : state)
        arena.Step();
    state.counters["enemies"] = arena.Enemies();
    state.counters["bullets"] = arena.BulletsInFlight();
}

void BM_EngineFrame(benchmark::State& state) {
    EngineArena arena(kBigLevel, kEnemies);
    for (auto _ : state)
        arena.Step();
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

template <class Arena>
double SecondsFor(Arena& arena, int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        arena.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The level frame's cost over the engine's alone. The game's class-wide state lives in the
// current world, so only one world may exist at a time: each round builds one arena, times it,
// drops it and does the same with the other, so that the load of a shared machine weighs on
// both sides alike; the median of the rounds' ratios.
void PrintRatioAndAllocations() {
    std::vector<double> ratios;
    double gameTotal = 0, engineTotal = 0, allocationsPerFrame = 0, engineAllocationsPerFrame = 0;
    int enemies = 0, bullets = 0;
    const int rounds = 5, perRound = 120;
    for (int r = 0; r < rounds; ++r) {
        double g = 0, e = 0;
        {
            GameArena game(kBigLevel, kEnemies, kBullets);
            long before = bench_support::AllocationCount();
            g = SecondsFor(game, perRound);
            allocationsPerFrame = static_cast<double>(bench_support::AllocationCount() - before) / perRound;
            enemies = game.Enemies();
            bullets = game.BulletsInFlight();
        }
        {
            EngineArena engine(kBigLevel, kEnemies);
            long before = bench_support::AllocationCount();
            e = SecondsFor(engine, perRound);
            engineAllocationsPerFrame =
                static_cast<double>(bench_support::AllocationCount() - before) / perRound;
        }
        gameTotal += g;
        engineTotal += e;
        ratios.push_back(g / e);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("\nlevel frame (%s, %d enemies, %d bullets in flight) against the engine alone\n", kBigLevel,
                enemies, bullets);
    std::printf("  level frame   %8.1f us\n", 1e6 * gameTotal / (rounds * perRound));
    std::printf("  engine frame  %8.1f us\n", 1e6 * engineTotal / (rounds * perRound));
    std::printf("  ratio (median of %d rounds) %.3f   target <= 1.10\n", rounds, ratios[ratios.size() / 2]);
    std::printf("  heap allocations per steady frame: level %.2f, engine alone %.2f   target 0\n",
                allocationsPerFrame, engineAllocationsPerFrame);
}

void PrintRealTimeFactor() {
    GameArena level(kSmallLevel, 30, 0);
    const int frames = 3000;
    double seconds = SecondsFor(level, frames);
    double fps = frames / seconds;
    std::printf(
        "\nheadless %s with %d enemies: %.0f frames/s = %.0f x real time at 60 frames/s   target >= 300\n",
        kSmallLevel, level.Enemies(), fps, fps / 60.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRatioAndAllocations();
    PrintRealTimeFactor();
    benchmark::Shutdown();
    return 0;
}
