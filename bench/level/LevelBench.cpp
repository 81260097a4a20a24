// A frame of a shipped level in full play: 200 enemies chasing the character and 100 bullets in
// flight. The engine's share of that frame (the physics steps and the navigation agents'
// update, over the level's own bodies, shapes and agents) is timed inside the same frames, so
// the ratio of the whole frame to it is what the game's components add. Also prints the heap
// allocations of a steady frame (the physics engine allocates through operator new too) and how
// much faster than real time a headless level with 30 enemies runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "platform/core/WorldSystem.h"

namespace {

using namespace platform;
using bench_level::LevelWorld;
using Clock = std::chrono::steady_clock;

constexpr const char* kBigLevel = "Level5";
constexpr const char* kSmallLevel = "Level1";
constexpr int kEnemies = 200;
constexpr int kBullets = 100;
constexpr int kWarmUpFrames = 120;
// Frames after a timed round until every enemy that reaches the character has attacked once.
constexpr int kSettleFrames = 360;

/// Seconds spent inside the engine's physics steps and navigation update.
struct EngineTime {
    double physics = 0;
    double navigation = 0;
    double Total() const { return physics + navigation; }
};

// Systems run in their declared order, so a pair of probe systems ranked just before and just
// after the physics and the navigation systems brackets exactly their work of each frame.
template <int Rank, bool Opens, bool InFixedStep>
class Probe final : public WorldSystem {
public:
    Probe(double* into, Clock::time_point* mark) : into_(into), mark_(mark) {}
    SystemOrder order() const override { return static_cast<SystemOrder>(Rank); }
    void FixedStep(float) override {
        if constexpr (InFixedStep)
            Tick();
    }
    void AfterUpdate() override {
        if constexpr (!InFixedStep)
            Tick();
    }

private:
    void Tick() {
        if constexpr (Opens) {
            *mark_ = Clock::now();
        } else {
            *into_ += std::chrono::duration<double>(Clock::now() - *mark_).count();
        }
    }
    double* into_;
    Clock::time_point* mark_;
};

constexpr int kPhysics = static_cast<int>(SystemOrder::Physics);
constexpr int kNavigation = static_cast<int>(SystemOrder::Navigation);

void AddProbes(World& world, EngineTime& time, Clock::time_point& mark) {
    world.AddSystem<Probe<kPhysics - 1, true, true>>(&time.physics, &mark);
    world.AddSystem<Probe<kPhysics + 1, false, true>>(&time.physics, &mark);
    world.AddSystem<Probe<kNavigation - 1, true, false>>(&time.navigation, &mark);
    world.AddSystem<Probe<kNavigation + 1, false, false>>(&time.navigation, &mark);
}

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
        AddProbes(level_.world(), engineTime_, mark_);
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
    /// The engine's time in the frames stepped so far.
    const EngineTime& Engine() const { return engineTime_; }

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
    EngineTime engineTime_;
    Clock::time_point mark_;
};

void BM_LevelFrame(benchmark::State& state) {
    GameArena arena(kBigLevel, kEnemies, kBullets);
    const EngineTime before = arena.Engine();
    for (auto _ : state)
        arena.Step();
    const double frames = static_cast<double>(state.iterations());
    state.counters["enemies"] = arena.Enemies();
    state.counters["bullets"] = arena.BulletsInFlight();
    state.counters["physics_us"] = 1e6 * (arena.Engine().physics - before.physics) / frames;
    state.counters["navigation_us"] = 1e6 * (arena.Engine().navigation - before.navigation) / frames;
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

template <class Arena>
double SecondsFor(Arena& arena, int frames) {
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        arena.Step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The level frame's cost over the engine's share of the same frames, in rounds of a fresh
// arena each (the crowd packs round the character as a round goes on); the median of the
// rounds' ratios. Allocations are counted over the rounds, while the crowd arrives (each
// enemy's first attack and first hit make the timers it reuses from then on), and over as
// many frames again once it has settled.
void PrintRatioAndAllocations() {
    std::vector<double> ratios;
    double frameTotal = 0, physicsTotal = 0, navigationTotal = 0;
    long arrivingAllocations = 0;
    double settledPerFrame = 0;
    int enemies = 0, bullets = 0;
    const int rounds = 5, perRound = 240;
    for (int r = 0; r < rounds; ++r) {
        GameArena game(kBigLevel, kEnemies, kBullets);
        const EngineTime engineBefore = game.Engine();
        const long before = bench_support::AllocationCount();
        const double seconds = SecondsFor(game, perRound);
        arrivingAllocations += bench_support::AllocationCount() - before;
        const double physics = game.Engine().physics - engineBefore.physics;
        const double navigation = game.Engine().navigation - engineBefore.navigation;
        enemies = game.Enemies();
        bullets = game.BulletsInFlight();
        frameTotal += seconds;
        physicsTotal += physics;
        navigationTotal += navigation;
        ratios.push_back(seconds / (physics + navigation));
        if (r == rounds - 1) {
            SecondsFor(game, kSettleFrames);
            const long settledBefore = bench_support::AllocationCount();
            SecondsFor(game, perRound);
            settledPerFrame =
                static_cast<double>(bench_support::AllocationCount() - settledBefore) / perRound;
        }
    }
    std::sort(ratios.begin(), ratios.end());
    const double frames = rounds * perRound;
    std::printf("\nlevel frame (%s, %d enemies, %d bullets in flight) against its own engine work\n",
                kBigLevel, enemies, bullets);
    std::printf("  level frame          %8.1f us\n", 1e6 * frameTotal / frames);
    std::printf("  of it physics steps  %8.1f us\n", 1e6 * physicsTotal / frames);
    std::printf("  of it agent update   %8.1f us\n", 1e6 * navigationTotal / frames);
    std::printf("  ratio (median of %d rounds) %.3f   target <= 1.10\n", rounds, ratios[ratios.size() / 2]);
    std::printf("  heap allocations per frame: %.2f while the crowd arrives, %.2f once settled   target 0\n",
                static_cast<double>(arrivingAllocations) / frames, settledPerFrame);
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
