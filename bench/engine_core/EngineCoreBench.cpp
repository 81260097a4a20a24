// The world's own frame: n components of which only 100 are called each frame (the rest have
// no per-frame hooks, sit on pooled inactive objects or are disabled), stepped as a level
// steps. A frame should cost what the 100 cost, whatever n is; with objects taken out of and
// put back into their pool every frame it should too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

WorldOptions Quiet() {
    WorldOptions o;
    o.consoleEcho = false;
    o.dataDir = std::filesystem::temp_directory_path() / "brelka-bench-engine-core";
    return o;
}

// Has all three per-frame hooks, as a moving enemy would.
struct Mover : Component {
    float x = 0;
    void FixedUpdate() override { x += 0.02f; }
    void Update() override { x *= 0.999f; }
    void LateUpdate() override { x += 1e-6f; }
};
// Has none (a collider, a marker, a data holder).
struct Holder : Component {
    int value = 0;
};

struct IdleWorld {
    static constexpr int kCalled = 100;
    static constexpr int kPool = 20;

    explicit IdleWorld(int components) : world(Quiet()) {
        // Per object a transform plus five components, as the game's enemies have.
        const int objects = components / 5;
        for (int i = 0; i < objects; ++i) {
            GameObject* go = world.CreateGameObject("o");
            const bool called = i < kCalled;
            const bool pooled = !called && i % 2 == 0;
            for (int k = 0; k < 4; ++k)
                go->AddComponent<Holder>();
            Mover* m = go->AddComponent<Mover>();
            if (!called && !pooled)
                m->SetEnabled(false);
            if (pooled)
                pool.push_back(go);
        }
        world.StepFrames(2);  // every one started and its hooks known
        for (GameObject* go : pool)
            go->SetActive(false);
    }

    World world;
    std::vector<GameObject*> pool;
    std::size_t next = 0;
};

void BM_MostlyIdleFrame(benchmark::State& state) {
    IdleWorld w(static_cast<int>(state.range(0)));
    w.world.StepFrames(10);
    const long before = bench_support::AllocationCount();
    for (auto _ : state)
        w.world.Step();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["called"] = static_cast<double>(w.world.CalleeCount(Component::Call::Update));
    state.SetComplexityN(state.range(0));
}

/// The same with 20 pooled objects coming out and 20 going back every frame.
void BM_PoolChurnFrame(benchmark::State& state) {
    IdleWorld w(static_cast<int>(state.range(0)));
    auto frame = [&w] {
        const std::size_t n = w.pool.size();
        for (int k = 0; k < IdleWorld::kPool; ++k)
            w.pool[(w.next + k) % n]->SetActive(true);
        w.world.Step();
        for (int k = 0; k < IdleWorld::kPool; ++k)
            w.pool[(w.next + k) % n]->SetActive(false);
        w.next = (w.next + IdleWorld::kPool) % n;
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const long before = bench_support::AllocationCount();
    for (auto _ : state)
        frame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_MostlyIdleFrame)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PoolChurnFrame)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK_MAIN();
