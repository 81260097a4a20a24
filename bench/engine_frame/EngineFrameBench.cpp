// A level frame as the game runs it: 200 navigation agents walking at a moving target on a
// 40 x 40 m floor, 100 pooled shots (a kinematic body with a trigger sphere) taken out of and
// put back into their pool, tweens playing. Counts the heap allocations of a warm frame and of
// one pool cycle; times 200 walking agents with and without an obstacle pushed every frame,
// the removal of many objects, and the finds the engine and the singletons make.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "foundation/Pool.h"
#include "platform/core/World.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiClient.h"
#include "platform/gui/GuiSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace platform;

// Bullet allocates through its own hook, not operator new. The engine routes it to free lists
// that take fresh blocks from operator new (counted there); where it does not, count them here.
void* CountedBulletAlloc(size_t size) {
    bench_support::CountAllocation();
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
const bool g_bulletCounted = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    return true;
}();

platform::WorldOptions Quiet() {
    WorldOptions o;
    o.consoleEcho = false;
    o.dataDir = std::filesystem::temp_directory_path() / "brelka-bench-engine-frame";
    return o;
}

/// The arena: a floor with a navigation source and a collider, agents, a pool of shots.
struct Level {
    explicit Level(int agents, bool obstacle) : world(Quiet()) {
        Scene& scene = world.CreateScene("Level", false);
        GameObject* floor = world.CreateGameObject("Floor", &scene);
        floor->transform()->SetPosition({0, -0.25f, 0});
        auto* source = floor->AddComponent<NavMeshSource>();
        source->size = Vector3(40, 0.5f, 40);
        source->walkable = true;
        floor->AddComponent<BoxCollider>()->SetSize({40, 0.5f, 40});
        world.ActivateScene(scene);
        target = world.CreateGameObject("Target");
        target->transform()->SetPosition({0, 0, 15});
        for (int i = 0; i < agents; ++i) {
            GameObject* go = world.CreateGameObject("Enemy");
            go->transform()->SetPosition(
                {-18.0f + 1.8f * static_cast<float>(i % 20), 0, -18.0f + 1.2f * (i / 20)});
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<CapsuleCollider>();
            enemies.push_back(go->AddComponent<NavMeshAgent>());
        }
        if (obstacle) {
            pushed = world.CreateGameObject("Crate");
            pushed->transform()->SetPosition({0, 0.5f, 0});
            pushed->AddComponent<NavMeshObstacle>()->size = Vector3(2, 1, 2);
        }
        zone = world.CreateGameObject("Zone");
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        world.StepFrames(2);
    }

    GameObject* MakeShot() {
        GameObject* go = world.CreateGameObject("Bullet");
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(0.1f);
        s->SetIsTrigger(true);
        go->SetActive(false);
        return go;
    }

    /// One frame of play: agents re-aimed every fourth frame, two shots fired, old shots back.
    void Frame() {
        ++frame;
        const float t = static_cast<float>(frame) * 0.05f;
        target->transform()->SetPosition({10.0f * std::sin(t), 0, 15});
        if (frame % 4 == 0)
            for (NavMeshAgent* a : enemies)
                a->SetDestination(target->transform()->position());
        if (pushed)
            pushed->transform()->SetPosition({4.0f * std::sin(t), 0.5f, 0});
        for (int k = 0; k < 2; ++k) {
            GameObject* shot = shots.Get();
            shot->transform()->SetPosition({static_cast<float>(k), 0.5f, 0});
            shot->SetActive(true);
        }
        while (shots.ActiveCount() > 100) {
            GameObject* old = shots.ActiveList()[0];
            old->SetActive(false);
            shots.Recycle(old);
        }
        world.Step();
    }

    World world;
    GameObject* target = nullptr;
    GameObject* pushed = nullptr;
    GameObject* zone = nullptr;
    std::vector<NavMeshAgent*> enemies;
    Utility::Pool<GameObject*> shots{"Bullet", [this] { return MakeShot(); }};
    long frame = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    Level level(200, false);
    // Tweens playing all the time, as the zones and the pickups have.
    Tweens::Scale(level.zone->transform(), Vector3(2), 1000.0f);
    for (int i = 0; i < 300; ++i)
        level.Frame();  // warm: pools full, lists grown
    const long before = bench_support::AllocationCount();
    for (auto _ : state)
        level.Frame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_PoolCycle(benchmark::State& state) {
    Level level(0, false);
    Utility::Pool<GameObject*> enemies{"Enemy", [&level] {
                                           GameObject* go = level.world.CreateGameObject("Enemy");
                                           go->AddComponent<Rigidbody>();
                                           go->AddComponent<CapsuleCollider>();
                                           go->AddComponent<NavMeshAgent>();
                                           go->SetActive(false);
                                           return go;
                                       }};
    auto cycle = [&] {
        GameObject* shot = level.shots.Get();
        shot->SetActive(true);
        GameObject* enemy = enemies.Get();
        enemy->SetActive(true);
        shot->SetActive(false);
        level.shots.Recycle(shot);
        enemy->SetActive(false);
        enemies.Recycle(enemy);
    };
    for (int i = 0; i < 10; ++i)
        cycle();
    const long before = bench_support::AllocationCount();
    for (auto _ : state)
        cycle();
    state.counters["allocs_per_cycle"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

/// 200 agents walking at the target, with or without an obstacle pushed every frame.
void BM_Agents200(benchmark::State& state) {
    Level level(200, state.range(0) != 0);
    for (int i = 0; i < 60; ++i)
        level.Frame();
    for (auto _ : state)
        level.Frame();
}

/// Destroying every object of a scene of n objects (unloading it).
void BM_UnloadScene(benchmark::State& state) {
    World world(Quiet());
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = world.CreateScene("Doomed", true);
        for (int i = 0; i < state.range(0); ++i)
            world.CreateGameObject("o", &scene);
        state.ResumeTiming();
        world.UnloadSceneImmediate(scene);
    }
    state.SetComplexityN(state.range(0));
}

// The bulk of a level's objects: components no find asks for.
struct Filler final : Component {};
// What a manager's Instance() looks for.
struct Manager final : Component {};

struct NullGui final : Gui {
    bool Button(const std::string&) override { return false; }
    bool Toggle(bool value, const std::string&) override { return value; }
    Vector2 BeginScrollView(Vector2 at, float, bool) override { return at; }
    void EndScrollView() override {}
    void Label(const std::string&, const GuiStyle&) override {}
    void BeginHorizontal() override {}
    void EndHorizontal() override {}
    float ScreenWidth() const override { return 800; }
};

struct Overlay final : Component, GuiClient {
    void OnGUI(Gui&) override { ++draws; }
    long draws = 0;
};

void AddFillers(World& world, long n) {
    for (long i = 0; i < n; ++i)
        world.CreateGameObject("Prop")->AddComponent<Filler>();
}

/// What the engine looks up every frame, in a world of n unrelated objects: the camera brain
/// choosing among three virtual cameras and the GUI pass over two clients (timed), and the
/// heap allocations of whole frames of that world.
void BM_CameraAndGuiFrame(benchmark::State& state) {
    World world(Quiet());
    AddFillers(world, state.range(0));
    GameObject* eye = world.CreateGameObject("Main Camera");
    eye->SetTag(Camera::kMainCameraTag);
    eye->AddComponent<Camera>();
    for (int i = 0; i < 3; ++i)
        world.CreateGameObject("Virtual")->AddComponent<VirtualCamera>()->priority = 10 + i;
    NullGui backend;
    world.AddSystem<GuiSystem>(world).SetBackend(&backend);
    world.CreateGameObject("Hud")->AddComponent<Overlay>();
    world.CreateGameObject("Log")->AddComponent<Overlay>();
    world.StepFrames(10);
    CameraBrain& brain = CameraBrain::Of(world);
    GuiSystem& gui = *world.GetSystem<GuiSystem>();
    long before = bench_support::AllocationCount();
    for (auto _ : state) {
        brain.UpdateCamera();
        gui.RunPass();
    }
    state.counters["allocs_per_pass"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    constexpr int kFrames = 20;
    before = bench_support::AllocationCount();
    world.StepFrames(kFrames);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::AllocationCount() - before) / kFrames;
    state.SetComplexityN(state.range(0));
}

/// A singleton's lookup of its one instance among n unrelated objects.
void BM_FindObjectOfType(benchmark::State& state) {
    World world(Quiet());
    AddFillers(world, state.range(0));
    world.CreateGameObject("Manager")->AddComponent<Manager>();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindObjectOfType<Manager>());
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Agents200)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CameraAndGuiFrame)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_FindObjectOfType)->Arg(1000)->Arg(16000)->Unit(benchmark::kNanosecond)->Complexity();
BENCHMARK_MAIN();
