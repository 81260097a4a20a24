// One timer-updater pass over 10,000 running timers, with and without an update callback, and
// as a baseline a plain loop calling one delegate on each of 10,000 heap objects. Prints the
// time per pass and per timer, and each pass's cost as a ratio of the baseline's. Also counts
// what starting a short timer from a component allocates once warm.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

BENCHMARK(BM_Baseline_DelegateLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerPass_OnUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartTimer)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per pass for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration &&
                run.benchmark_name() != "BM_StartTimer")  // one timer, not a pass over kTimers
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
