#include "platform/engine/LayerSettings.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

struct Fault {
    std::string field, message;
};

}  // namespace

bool ApplyLayerSettings(World& world, std::string_view text, std::string_view file, LoadError* error) {
    using Json = nlohmann::json;
    auto fail = [&](std::string field, std::string message) {
        if (error)
            *error = LoadError{std::string(file), "", std::move(field), std::move(message)};
        return false;
    };
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return fail("", "expected a JSON object");

    // Check everything first, so that a faulty document changes nothing.
    std::vector<std::pair<int, std::string>> names;
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array())
            return fail("layers", "expected a list of {\"index\", \"name\"}");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string at = "layers[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("index") || !e.contains("name"))
                return fail(at, "expected {\"index\": 0..31, \"name\": \"...\"}");
            const Json& index = e["index"];
            if (!index.is_number_integer() || index.get<std::int64_t>() < 0 || index.get<std::int64_t>() > 31)
                return fail(at + ".index", "expected an integer from 0 to 31, found " + index.dump());
            if (!e["name"].is_string() || e["name"].get<std::string>().empty())
                return fail(at + ".name", "expected a non-empty layer name, found " + e["name"].dump());
            const int layer = index.get<int>();
            const std::string name = e["name"].get<std::string>();
            for (const auto& [l, n] : names)
                if (l == layer || n == name)
                    return fail(at, "layer " + std::to_string(layer) + " \"" + name + "\" is named twice");
            names.emplace_back(layer, name);
        }
    }
    for (const auto& [layer, name] : names)
        if (int other = world.layers().NameToLayer(name); other >= 0 && other != layer)
            return fail("layers", "\"" + name + "\" already names layer " + std::to_string(other));

    auto layerOf = [&](const std::string& name) {
        for (const auto& [l, n] : names)
            if (n == name)
                return l;
        return world.layers().NameToLayer(name);
    };
    std::vector<std::pair<int, int>> ignored;
    if (auto it = doc.find("ignoreCollisions"); it != doc.end()) {
        if (!it->is_array())
            return fail("ignoreCollisions", "expected a list of layer-name pairs");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string at = "ignoreCollisions[" + std::to_string(i) + "]";
            if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
                return fail(at, "expected a pair of layer names");
            const int a = layerOf(e[0].get<std::string>()), b = layerOf(e[1].get<std::string>());
            if (a < 0 || b < 0)
                return fail(at, "no layer is named '" + e[a < 0 ? 0 : 1].get<std::string>() + "'");
            ignored.emplace_back(a, b);
        }
    }

    for (const auto& [layer, name] : names)
        world.layers().SetName(layer, name);
    if (!ignored.empty()) {
        PhysicsWorld& physics = PhysicsSystem::Of(world).world();
        for (const auto& [a, b] : ignored)
            physics.SetLayerCollision(a, b, false);
    }
    return true;
}

bool LoadLayerSettings(World& world, std::string_view path, LoadError* error) {
    auto text = world.resources().LoadText(path);
    if (!text) {
        if (error)
            *error = LoadError{std::string(path), "", "", "the layer settings cannot be read"};
        return false;
    }
    auto file = world.resources().Resolve(path);
    return ApplyLayerSettings(world, *text, file ? file->string() : std::string(path), error);
}

}  // namespace platform
