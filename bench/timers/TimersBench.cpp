// One timer-updater pass over 10,000 running timers, with and without an update callback, and
// as a baseline a plain loop calling one delegate on each of 10,000 heap objects. Prints the
// time per pass and per timer, and each pass's cost as a ratio of the baseline's. Also counts
// what starting a short timer from a component allocates once warm, and times the pass over a
// crowd of enemies' timers shaped like a level's (BM_LevelTimers).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/World.h"
#include "timing/Timer.h"
#include "timing/TimerExtensions.h"
#include "timing/TimerUpdater.h"

namespace {

constexpr int kTimers = 10000;

// A headless world with kTimers timers that never fire, already moved into the active list.
class TimerScene {
public:
    explicit TimerScene(bool withOnUpdate) {
        platform::WorldOptions options;
        options.consoleEcho = false;
        // Unique per process, so that runs side by side do not share a folder.
        options.dataDir =
            std::filesystem::temp_directory_path() / ("brelka-bench-timers-" + std::to_string(::getpid()));
        world_ = std::make_unique<platform::World>(options);
        world_->CreateScene("Bench");
        for (int i = 0; i < kTimers; ++i) {
            Utility::Timer::UpdateCallback onUpdate;
            if (withOnUpdate)
                onUpdate = [this](float elapsed) { sink_ += elapsed; };
            timers_.push_back(Utility::Timer::Start(1e9f, {}, onUpdate));
        }
        updater_ = world_->FindObjectOfType<Utility::TimerUpdater>();
        updater_->Update();  // moves the pending timers in
    }
    Utility::TimerUpdater& updater() { return *updater_; }
    float sink() const { return sink_; }

private:
    std::unique_ptr<platform::World> world_;
    std::vector<std::shared_ptr<Utility::Timer>> timers_;
    Utility::TimerUpdater* updater_ = nullptr;
    float sink_ = 0;
};

void BM_Baseline_DelegateLoop(benchmark::State& state) {
    struct Item {
        double start = 0;
        float duration = 1e9f;
        platform::Delegate<void(float)> onUpdate;
    };
    float sink = 0;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < kTimers; ++i) {
        items.push_back(std::make_unique<Item>());
        items.back()->onUpdate = [&sink](float e) { sink += e; };
    }
    double now = 1;
    for (auto _ : state) {
        for (auto& item : items)
            if (now < item->start + item->duration)
                item->onUpdate(static_cast<float>(now - item->start));
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}

void BM_TimerPass(benchmark::State& state) {
    TimerScene scene(false);
    for (auto _ : state)
        scene.updater().Update();
    if (scene.updater().ActiveCount() != kTimers)
        state.SkipWithError("timers were dropped");
    state.SetItemsProcessed(state.iterations() * kTimers);
}

void BM_TimerPass_OnUpdate(benchmark::State& state) {
    TimerScene scene(true);
    for (auto _ : state) {
        scene.updater().Update();
        benchmark::DoNotOptimize(scene.sink());
    }
    if (scene.updater().ActiveCount() != kTimers)
        state.SkipWithError("timers were dropped");
    state.SetItemsProcessed(state.iterations() * kTimers);
}

// A component starting a short timer with a member callback, as an enemy's hit flash does:
// started, fired and dropped in one pass. Counts the heap allocations per timer once warm.
void BM_StartTimer(benchmark::State& state) {
    struct Flasher : platform::Component {
        void Done() { ++flashes; }
        int flashes = 0;
    };
    platform::WorldOptions options;
    options.consoleEcho = false;
    options.dataDir =
        std::filesystem::temp_directory_path() / ("brelka-bench-timers-" + std::to_string(::getpid()));
    platform::World world(options);
    world.CreateScene("Bench");
    Flasher* flasher = world.CreateGameObject("Enemy")->AddComponent<Flasher>();
    auto flash = [flasher] {
        Utility::StartTimer(*flasher, 0.0f, Utility::Timer::CompleteCallback::Bind(flasher, &Flasher::Done));
    };
    flash();
    Utility::TimerUpdater* updater = world.FindObjectOfType<Utility::TimerUpdater>();
    for (int i = 0; i < 10; ++i) {
        flash();
        updater->Update();
    }
    const long before = bench_support::AllocationCount();
    for (auto _ : state) {
        flash();
        updater->Update();
    }
    state.counters["allocs_per_timer"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    if (flasher->flashes < state.iterations())
        state.SkipWithError("timers did not fire");
}

// The timers of a level's crowd, as its enemies make and restart them: 200 enemies, each with
// an attack-cycle timer (2 s, restarted as the next attack begins), a widening timer (1 s,
// restarted as each cycle ends) and a hit flash (0.05 s, restarted by each hit); 140 of them
// attack, a few hits land per frame, and 10 enemies at a time fade in (1 s, with an update
// callback). About 215 timers are listed at once. The time is the updater's pass alone, read
// by components updated right before and right after it; the enemies' restarts are timed
// apart (restarts_us, per frame).
struct CrowdClock {
    std::chrono::steady_clock::time_point passBegins;
    double passSeconds = 0;
    double restartSeconds = 0;
};

class CrowdEnemy final : public platform::Component {
public:
    void Make(bool attacks) {
        attacks_ = attacks;
        using Callback = Utility::Timer::CompleteCallback;
        cycle_ = Utility::MakeTimer(*this, 2.0f, Callback::Bind(this, &CrowdEnemy::CycleDone));
        narrow_ = Utility::MakeTimer(*this, 1.0f, Callback::Bind(this, &CrowdEnemy::Narrowed));
        flash_ = Utility::MakeTimer(*this, 0.05f, Callback::Bind(this, &CrowdEnemy::Flashed));
    }
    void Think() {
        if (attacks_ && !attacking_) {
            cycle_->Restart();
            attacking_ = true;
        }
    }
    void Hit() { flash_->Restart(); }
    void FadeIn() {
        fade_ = Utility::StartTimer(*this, 1.0f, {},
                                    Utility::Timer::UpdateCallback::Bind(this, &CrowdEnemy::FadeStep));
    }
    bool Fading() const { return fade_ && !fade_->IsDone(); }
    float seen = 0;

private:
    void CycleDone() {
        attacking_ = false;
        if (narrow_->IsDone())
            narrow_->Restart();
    }
    void Narrowed() { seen += 1; }
    void Flashed() { seen += 1; }
    void FadeStep(float elapsed) { seen += elapsed; }

    bool attacks_ = false;
    bool attacking_ = false;
    std::shared_ptr<Utility::Timer> cycle_, narrow_, flash_, fade_;
};

// Updated before the updater: the enemies think, some are hit, some fade in.
class CrowdDriver final : public platform::Component {
public:
    void Update() override {
        const auto begin = std::chrono::steady_clock::now();
        for (CrowdEnemy* e : enemies)
            e->Think();
        for (int hits = 0; hits < 3; ++hits)
            enemies[Next() % enemies.size()]->Hit();
        for (std::size_t i = 0; i < 10; ++i)
            if (CrowdEnemy* e = enemies[(fadeBase_ + i) % enemies.size()]; !e->Fading())
                e->FadeIn();
        if (world().time().frameCount() % 60 == 0)
            fadeBase_ += 10;
        clock->passBegins = std::chrono::steady_clock::now();
        clock->restartSeconds += std::chrono::duration<double>(clock->passBegins - begin).count();
    }
    std::vector<CrowdEnemy*> enemies;
    CrowdClock* clock = nullptr;

private:
    std::uint32_t Next() { return state_ = state_ * 1664525u + 1013904223u; }
    std::uint32_t state_ = 12345u;
    std::size_t fadeBase_ = 0;
};

// Updated right after the updater.
class CrowdStopwatch final : public platform::Component {
public:
    void Update() override {
        clock->passSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clock->passBegins).count();
    }
    CrowdClock* clock = nullptr;
};

void BM_LevelTimers(benchmark::State& state) {
    platform::WorldOptions options;
    options.consoleEcho = false;
    options.dataDir =
        std::filesystem::temp_directory_path() / ("brelka-bench-timers-" + std::to_string(::getpid()));
    platform::World world(options);
    world.CreateScene("Bench");
    CrowdClock clock;
    CrowdDriver* driver = world.CreateGameObject("Driver")->AddComponent<CrowdDriver>();
    driver->clock = &clock;
    for (int i = 0; i < 200; ++i) {
        CrowdEnemy* e = world.CreateGameObject("Enemy")->AddComponent<CrowdEnemy>();
        e->Make(i % 10 < 7);
        driver->enemies.push_back(e);
    }
    Utility::Timer::KillAll();  // the updater, made now: it updates between the two
    world.CreateGameObject("Stopwatch")->AddComponent<CrowdStopwatch>()->clock = &clock;
    auto* updater = world.FindObjectOfType<Utility::TimerUpdater>();
    world.StepFrames(240);  // the cycles spread out and the lists reach their size
    clock = {};
    std::size_t listed = 0;
    const long allocationsBefore = bench_support::AllocationCount();
    for (auto _ : state) {
        world.StepFrames(1);
        listed += updater->ActiveCount();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pass_us"] = clock.passSeconds * 1e6 / frames;
    state.counters["restarts_us"] = clock.restartSeconds * 1e6 / frames;
    state.counters["listed"] = static_cast<double>(listed) / frames;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::AllocationCount() - allocationsBefore) / frames;
}

BENCHMARK(BM_Baseline_DelegateLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerPass_OnUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartTimer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelTimers)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per pass for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration &&
                run.benchmark_name() != "BM_StartTimer" &&  // one timer, not a pass over kTimers
                run.benchmark_name() != "BM_LevelTimers")   // a whole frame of a smaller crowd
                nsPerPass_[run.benchmark_name()] = run.GetAdjustedRealTime() * 1000.0;  // µs to ns
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        auto base = nsPerPass_.find("BM_Baseline_DelegateLoop");
        std::printf("\n%-26s %14s %14s %10s\n", "per operation", "ns per pass", "ns per timer", "ratio");
        for (const auto& [name, ns] : nsPerPass_) {
            const double ratio = base != nsPerPass_.end() && base->second > 0 ? ns / base->second : 0;
            std::printf("%-26s %14.0f %14.2f %10.2f\n", name.c_str(), ns, ns / kTimers, ratio);
        }
        std::printf("ratio: against the baseline loop measured in this run\n");
    }

private:
    std::map<std::string, double> nsPerPass_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
