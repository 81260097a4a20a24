// Component types and a fixture shared by the scene tests: a Spawner with a field of every kind,
// a Mover that records its lifecycle calls, and a fake material asset with its loader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "support/WorldTest.h"

namespace brelka::test {

/// Lifecycle calls in the order they happened: "Awake Enemy", "Start Enemy", ...
struct LifecycleLog {
    std::vector<std::string> calls;
    std::vector<long long> frames;  ///< The frame count at each call.
    long long FrameOf(const std::string& call) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call)
                return frames[i];
        return -1;
    }
};

class Mover : public platform::Component {
public:
    float speed = 1;
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* what) {
        auto& log = world().State<LifecycleLog>();
        log.calls.push_back(std::string(what) + " " + name());
        log.frames.push_back(world().time().frameCount());
    }
};

struct FakeMaterial {
    platform::Color colour;
};

enum class SpawnKind { Single, Burst, Stream };

struct Wave {
    int count = 1;
    float delay = 0;
    std::vector<platform::Vector3> points;
    platform::Handle<platform::GameObject> leader;
};

inline void VisitFields(Wave& w, platform::FieldVisitor& v) {
    platform::Field(v, "count", w.count);
    platform::Field(v, "delay", w.delay);
    platform::Field(v, "points", w.points);
    platform::Field(v, "leader", w.leader);
}

class Spawner : public platform::Component {
public:
    float interval = 9;
    int count = 1;
    std::string label = "unnamed";
    bool looping = false;
    platform::Vector3 offset{0};
    platform::Color tint;
    platform::Color glow;
    SpawnKind kind = SpawnKind::Single;
    std::vector<float> delays;
    std::vector<bool> flags;
    std::vector<Wave> waves;
    platform::Handle<platform::GameObject> target;
    platform::Handle<Mover> home;
    platform::Handle<Mover> follow;
    platform::Handle<platform::Transform> look;
    int hitMask = -1;
    std::shared_ptr<FakeMaterial> material;
    std::shared_ptr<platform::Prefab> enemy;
    platform::Template<Mover> model;

    // What Awake saw, to show that fields and references are set before it.
    bool awoken = false;
    int countAtAwake = -1;
    bool targetAtAwake = false;
    std::size_t activeChildSpawnersAtAwake = 0;
    void Awake() override {
        awoken = true;
        activeChildSpawnersAtAwake = gameObject()->GetComponentsInChildren<Spawner>().size() - 1;
        countAtAwake = count;
        targetAtAwake = static_cast<bool>(target);
    }
};

inline void RegisterTestTypes(platform::World& world) {
    using namespace platform;
    auto& registry = ComponentRegistry::Of(world);
    registry.Register<Mover>([](Mover& m, FieldVisitor& v) { Field(v, "speed", m.speed); });
    registry.Register<Spawner>([](Spawner& s, FieldVisitor& v) {
        Field(v, "interval", s.interval);
        Field(v, "count", s.count);
        Field(v, "label", s.label);
        Field(v, "looping", s.looping);
        Field(v, "offset", s.offset);
        Field(v, "tint", s.tint);
        Field(v, "glow", s.glow);
        EnumField(v, "kind", s.kind,
                  {{"Single", int(SpawnKind::Single)},
                   {"Burst", int(SpawnKind::Burst)},
                   {"Stream", int(SpawnKind::Stream)}});
        Field(v, "delays", s.delays);
        Field(v, "flags", s.flags);
        Field(v, "waves", s.waves);
        Field(v, "target", s.target);
        Field(v, "home", s.home);
        Field(v, "follow", s.follow);
        Field(v, "look", s.look);
        LayerMaskField(v, "hitMask", s.hitMask);
        Field(v, "material", s.material);
        Field(v, "enemy", s.enemy);
        Field(v, "model", s.model);
    });
    AssetLoaders::Of(world).Register<FakeMaterial>(
        "material",
        [](World& w, const std::string& path, std::string& error) -> std::shared_ptr<FakeMaterial> {
            auto text = w.resources().LoadText(path);
            if (!text) {
                error = "no such resource";
                return nullptr;
            }
            auto m = std::make_shared<FakeMaterial>();
            m->colour = text->find("[1, 0, 0, 1]") != std::string::npos ? Color::Red() : Color::White();
            return m;
        });
}

/// A world whose assets are the scene test fixtures, with the test types registered.
class SceneTest : public WorldTest {
protected:
    SceneTest() {
        fixtures_ = std::filesystem::path(BRELKA_TEST_DATA_DIR) / "scene";
        world().application().SetAssetRoots({fixtures_});
        RegisterTestTypes(world());
    }
    platform::SceneManager& scenes() { return platform::SceneManager::Of(world()); }
    const std::vector<std::string>& lifecycle() { return world().State<LifecycleLog>().calls; }
    void ClearLifecycle() { world().State<LifecycleLog>() = {}; }
    std::filesystem::path fixtures_;
};

}  // namespace brelka::test
