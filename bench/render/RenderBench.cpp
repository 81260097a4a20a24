// A frame of an arena with N enemies (lit capsules with their own materials and health bars)
// and 100 bullets (spheres with trails) drawn offscreen at 540 x 960 on this machine's GL
// (software on CI): the frame's simulation time and its render time in the same run, draw
// calls and state changes per frame (instanced: they stay flat as enemies are added), and
// heap allocations per rendered frame after warm-up.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/RenderSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/sdl/GlWindow.h"

namespace {

using namespace platform;

// Walks its object round a circle, as enemies and bullets keep moving every frame.
class Circler : public Component {
public:
    Vector3 centre{0};
    float radius = 1, speed = 1, phase = 0, height = 0;
    void Update() override {
        phase += speed * world().time().deltaTime();
        transform()->SetPosition(centre +
                                 Vector3(radius * std::cos(phase), height, radius * std::sin(phase)));
    }
};

struct Arena {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<World> world;
    RenderSystem* system = nullptr;

    explicit Arena(int enemies) {
        WindowOptions options;
        options.offscreen = true;
        std::string error;
        window = GlWindow::Open(options, error);
        if (window)
            renderer = GlRenderer::Create(window->gles(), error);
        if (!renderer) {
            std::fprintf(stderr, "render bench: %s\n", error.c_str());
            std::exit(1);
        }
        WorldOptions wo;
        wo.consoleEcho = false;
        world = std::make_unique<World>(wo);
        world->CreateScene("Arena");
        world->screen().width = window->drawableWidth();
        world->screen().height = window->drawableHeight();
        system = &world->AddSystem<RenderSystem>(*world);

        GameObject* cam = world->CreateGameObject("Main Camera");
        cam->transform()->SetPosition({0, 20, -14});
        cam->transform()->SetRotation(LookRotation(Vector3(0, -20, 14)));
        cam->AddComponent<Camera>()->fieldOfView = 60;

        auto lit = [&](const char* name, Color c) {
            auto m = std::make_shared<Material>(name, "Lit");
            m->SetColor("_BaseColor", c);
            return m;
        };
        auto add = [&](const char* mesh, MaterialPtr m, Vector3 p, Vector3 s) {
            GameObject* go = world->CreateGameObject(mesh);
            go->transform()->SetPosition(p);
            go->transform()->SetLocalScale(s);
            auto* r = go->AddComponent<Renderer>();
            r->mesh = mesh;
            r->SetSharedMaterial(std::move(m));
            return go;
        };
        add("Plane", lit("Floor", {0.42f, 0.38f, 0.32f, 1}), {0, 0, 0}, {4, 1, 4});
        auto wall = lit("Wall", {0.4f, 0.45f, 0.5f, 1});
        for (int i = 0; i < 16; ++i)
            add("Cube", wall, {static_cast<float>(i % 4) * 8 - 12, 1, static_cast<float>(i / 4) * 8 - 12},
                {3, 2, 0.5f});
        for (int i = 0; i < enemies; ++i) {
            GameObject* e =
                add("Capsule", lit("Enemy", {0.8f, 0.2f, 0.2f, 1}), {0, 1, 0}, {0.8f, 0.8f, 0.8f});
            // Each enemy has its own material (hit flashes and dissolves write to it).
            e->GetComponent<Renderer>()->material()->SetColor("_BaseColor",
                                                              {0.6f + 0.002f * i, 0.2f, 0.2f, 1});
            auto* c = e->AddComponent<Circler>();
            c->radius = 3 + static_cast<float>(i % 15);
            c->phase = static_cast<float>(i);
            c->speed = 0.3f;
            c->height = 1;
            auto bar = std::make_shared<Material>("Bar", "HealthBar");
            bar->SetFloat("_Value", 0.7f);
            bar->SetFloat("_TargetValue", 0.8f);
            GameObject* b = add("Quad", bar, {0, 2.2f, 0}, {1, 0.15f, 1});
            b->transform()->SetParent(e->transform(), false);
            b->transform()->SetLocalPosition({0, 1.6f, 0});
        }
        auto bulletMat = std::make_shared<Material>("Bullet", "Unlit");
        bulletMat->SetColor("_BaseColor", {1, 0.9f, 0.3f, 1});
        for (int i = 0; i < 100; ++i) {
            GameObject* b = add("Sphere", bulletMat, {0, 1, 0}, {0.2f, 0.2f, 0.2f});
            auto* c = b->AddComponent<Circler>();
            c->radius = 2 + static_cast<float>(i % 10);
            c->phase = static_cast<float>(i) * 0.7f;
            c->speed = 4;
            c->height = 1;
            auto* trail = b->AddComponent<TrailRenderer>();
            trail->SetSharedMaterial(bulletMat);
            trail->time = 0.3f;
        }
    }
    ~Arena() {
        system->Detach();
        world.reset();
        renderer.reset();
        window.reset();
    }
};

// The frame's updates without drawing: the render system is detached.
void BM_SimulationFrame(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    arena.world->StepFrames(30);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        arena.world->Step();
        allocations += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// The frame's updates and its drawing, finished on the GPU (glFinish) so that the time is
// the whole frame's, as a swap would wait for it.
void BM_RenderedFrame(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    arena.system->Attach(*arena.renderer);
    for (int i = 0; i < 30; ++i) {
        arena.world->Step();
        glFinish();
    }
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        arena.world->Step();
        glFinish();
        allocations += bench_support::AllocationCount() - before;
        ++frames;
    }
    const GlFrameStats& s = arena.renderer->stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["stateChanges"] = s.stateChanges;
    state.counters["instances"] = s.instances;
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// Only the drawing: gather, sort, upload and draw, as the render phase does.
void BM_DrawOnly(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    arena.system->Attach(*arena.renderer);
    arena.world->StepFrames(30);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = bench_support::AllocationCount();
        arena.system->DrawFrame();
        glFinish();
        allocations += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["drawCalls"] = arena.renderer->stats().drawCalls;
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_SimulationFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderedFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOnly)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
