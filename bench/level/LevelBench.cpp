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

/// Seconds spent in each stretch of the frames stepped so far. The engine's share (physics
/// steps and the navigation agents' update) is the ratio's denominator; the rest says where
/// the game's own time goes.
struct FrameTime {
    double physics = 0;
    double navigation = 0;
    double fixedUpdates = 0;  ///< components' FixedUpdate
    double updates = 0;       ///< starts, Update and routines
    double animation = 0;     ///< the animator system
    double otherSystems = 0;  ///< tweens, the camera brain and the rest before LateUpdate
    double lateUpdates = 0;   ///< components' LateUpdate
    double Engine() const { return physics + navigation; }
};

/// Where in its frame a marker stands, and which stretch ends there.
enum class Hook { FrameBegin, FixedStep, AfterUpdate, Render };
using Stretch = double FrameTime::*;

// Systems run in their declared order, so a marker system ranked just before or after another
// system ends a stretch of the frame there and starts the next. Markers rank after the physics
// system where they can: every physics query looks its system up along the list.
template <int Rank, Hook At>
class Marker final : public WorldSystem {
public:
    Marker(FrameTime* into, Stretch ends, Clock::time_point* mark) : into_(into), ends_(ends), mark_(mark) {}
    SystemOrder order() const override { return static_cast<SystemOrder>(Rank); }
    void FrameBegin() override {
        if constexpr (At == Hook::FrameBegin)
            Tick();
    }
    void FixedStep(float) override {
        if constexpr (At == Hook::FixedStep)
            Tick();
    }
    void AfterUpdate() override {
        if constexpr (At == Hook::AfterUpdate)
            Tick();
    }
    void Render() override {
        if constexpr (At == Hook::Render)
            Tick();
    }

private:
    void Tick() {
        const Clock::time_point now = Clock::now();
        if (ends_)
            into_->*ends_ += std::chrono::duration<double>(now - *mark_).count();
        *mark_ = now;
    }
    FrameTime* into_;
    Stretch ends_;
    Clock::time_point* mark_;
};

constexpr int kPhysics = static_cast<int>(SystemOrder::Physics);
constexpr int kNavigation = static_cast<int>(SystemOrder::Navigation);
constexpr int kAnimation = static_cast<int>(SystemOrder::Animation);
constexpr int kRendering = static_cast<int>(SystemOrder::Rendering);
constexpr int kLast = 1 << 20;

void AddMarkers(World& world, FrameTime& time, Clock::time_point& mark) {
    world.AddSystem<Marker<kLast, Hook::FrameBegin>>(&time, nullptr, &mark);
    world.AddSystem<Marker<kPhysics - 1, Hook::FixedStep>>(&time, &FrameTime::fixedUpdates, &mark);
    world.AddSystem<Marker<kPhysics + 1, Hook::FixedStep>>(&time, &FrameTime::physics, &mark);
    world.AddSystem<Marker<kPhysics + 2, Hook::AfterUpdate>>(&time, &FrameTime::updates, &mark);
    world.AddSystem<Marker<kNavigation - 1, Hook::AfterUpdate>>(&time, &FrameTime::otherSystems, &mark);
    world.AddSystem<Marker<kNavigation + 1, Hook::AfterUpdate>>(&time, &FrameTime::navigation, &mark);
    world.AddSystem<Marker<kAnimation - 1, Hook::AfterUpdate>>(&time, &FrameTime::otherSystems, &mark);
    world.AddSystem<Marker<kAnimation + 1, Hook::AfterUpdate>>(&time, &FrameTime::animation, &mark);
    world.AddSystem<Marker<kLast, Hook::AfterUpdate>>(&time, &FrameTime::otherSystems, &mark);
    world.AddSystem<Marker<kRendering - 1, Hook::Render>>(&time, &FrameTime::lateUpdates, &mark);
}

constexpr Stretch kStretches[] = {&FrameTime::physics,    &FrameTime::navigation, &FrameTime::fixedUpdates,
                                  &FrameTime::updates,    &FrameTime::animation,  &FrameTime::otherSystems,
                                  &FrameTime::lateUpdates};

FrameTime operator-(FrameTime a, const FrameTime& b) {
    for (Stretch s : kStretches)
        a.*s -= b.*s;
    return a;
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
        AddMarkers(level_.world(), frameTime_, mark_);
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
    /// Where the time of the frames stepped so far went.
    const FrameTime& Time() const { return frameTime_; }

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
    FrameTime frameTime_;
    Clock::time_point mark_;
};

void BM_LevelFrame(benchmark::State& state) {
    GameArena arena(kBigLevel, kEnemies, kBullets);
    const FrameTime before = arena.Time();
    for (auto _ : state)
        arena.Step();
    const double frames = static_cast<double>(state.iterations());
    const FrameTime spent = arena.Time() - before;
    state.counters["enemies"] = arena.Enemies();
    state.counters["bullets"] = arena.BulletsInFlight();
    state.counters["physics_us"] = 1e6 * spent.physics / frames;
    state.counters["navigation_us"] = 1e6 * spent.navigation / frames;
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
    double frameTotal = 0;
    FrameTime spent;
    long arrivingAllocations = 0;
    double settledPerFrame = 0;
    int enemies = 0, bullets = 0;
    const int rounds = 5, perRound = 240;
    for (int r = 0; r < rounds; ++r) {
        GameArena game(kBigLevel, kEnemies, kBullets);
        const FrameTime before = game.Time();
        const long allocationsBefore = bench_support::AllocationCount();
        const double seconds = SecondsFor(game, perRound);
        arrivingAllocations += bench_support::AllocationCount() - allocationsBefore;
        const FrameTime round = game.Time() - before;
        enemies = game.Enemies();
        bullets = game.BulletsInFlight();
        frameTotal += seconds;
        for (Stretch s : kStretches)
            spent.*s += round.*s;
        ratios.push_back(seconds / round.Engine());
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
    auto us = [frames](double seconds) { return 1e6 * seconds / frames; };
    const double rest = frameTotal - spent.Engine() - spent.fixedUpdates - spent.updates - spent.animation -
                        spent.otherSystems - spent.lateUpdates;
    std::printf("\nlevel frame (%s, %d enemies, %d bullets in flight) against its own engine work\n",
                kBigLevel, enemies, bullets);
    std::printf("  level frame          %8.1f us\n", us(frameTotal));
    std::printf("  of it physics steps  %8.1f us\n", us(spent.physics));
    std::printf("  of it agent update   %8.1f us\n", us(spent.navigation));
    std::printf("  ratio (median of %d rounds) %.3f   target <= 1.10\n", rounds, ratios[ratios.size() / 2]);
    std::printf(
        "  the rest: fixed updates %.1f, updates and routines %.1f, animators %.1f, other systems %.1f, "
        "late updates %.1f, input, rendering and end of frame %.1f us\n",
        us(spent.fixedUpdates), us(spent.updates), us(spent.animation), us(spent.otherSystems),
        us(spent.lateUpdates), us(rest));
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
