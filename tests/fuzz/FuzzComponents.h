// Component types for the document fuzzing programs: a Spawner with a field of every kind a
// document can set (numbers, text, vectors, colours, enums, lists, nested records, references,
// layer masks, assets, prefabs, templates) and a plain Mover, under the names that the scene
// test documents use, so those documents serve as seeds.
#pragma once

#include <filesystem>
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
#include "platform/scene/Template.h"

namespace brelka::fuzz {

class Mover : public platform::Component {
public:
    float speed = 1;
};

struct FakeMaterial {
    std::string text;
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
    std::string label;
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
};

/// Registers the types, and a material loader that only reads the file.
inline void RegisterFuzzTypes(platform::World& world) {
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
            return std::make_shared<FakeMaterial>(FakeMaterial{*text});
        });
}

/// A quiet world whose assets are `roots` (searched in order), with the fuzz types registered.
inline std::unique_ptr<platform::World> MakeWorld(std::vector<std::filesystem::path> roots) {
    platform::WorldOptions options;
    options.consoleEcho = false;
    options.dataDir = std::filesystem::temp_directory_path();
    auto world = std::make_unique<platform::World>(options);
    world->application().SetAssetRoots(std::move(roots));
    RegisterFuzzTypes(*world);
    return world;
}

}  // namespace brelka::fuzz
