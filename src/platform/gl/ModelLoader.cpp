/*
 * Turns a JSON list of parts into one mesh. LoadModel fetches the text and logs what goes wrong;
 * ParseModel builds each part's primitive, places it by its position, rotation and scale, and
 * appends it to the model. One bad part rejects the whole model, so callers get a complete mesh or
 * nothing.
 */
#include "platform/gl/ModelLoader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/gl/PrimitiveMeshes.h"

namespace platform {

namespace {

// An absent key succeeds and leaves out as it was, so the caller's starting value is the default.
// On failure out may be partly written.
bool ReadVector(const nlohmann::json& part, const char* key, Vector3& out, std::string& error,
                std::size_t index) {
    auto it = part.find(key);
    if (it == part.end())
        return true;
    if (!it->is_array() || it->size() != 3) {
        error = "parts[" + std::to_string(index) + "]." + key + " must be 3 numbers";
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) {
            error = "parts[" + std::to_string(index) + "]." + key + " must be 3 numbers";
            return false;
        }
        out[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    return true;
}

}  // namespace

std::optional<MeshData> ParseModel(std::string_view json, std::string_view fileName, std::string& error) {
    auto fail = [&](const std::string& what) -> std::optional<MeshData> {
        error = std::string(fileName) + ": " + what;
        return std::nullopt;
    };
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded())
        return fail("not a JSON document");
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array())
        return fail("\"parts\" must be a list");
    MeshData model;
    std::size_t index = 0;
    for (const nlohmann::json& part : doc["parts"]) {
        const std::string where = "parts[" + std::to_string(index) + "]";
        if (!part.is_object() || !part.contains("mesh") || !part["mesh"].is_string())
            return fail(where + ".mesh must name a primitive");
        const std::string name = part["mesh"].get<std::string>();
        std::optional<MeshData> mesh = BuildPrimitiveMesh(name);
        if (!mesh)
            return fail(where + ".mesh: no primitive named \"" + name + "\"");
        Vector3 position(0), rotation(0), scale(1);
        std::string field;
        if (!ReadVector(part, "position", position, field, index) ||
            !ReadVector(part, "rotation", rotation, field, index) ||
            !ReadVector(part, "scale", scale, field, index))
            return fail(field);
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position x 1, a vertex at x 0.5 lands at 0.5 * 2 + 1 = 2.
        const Matrix4x4 placement =
            glm::scale(glm::translate(Matrix4x4(1), position) * glm::mat4_cast(Euler(rotation)), scale);
        model.Append(*mesh, placement);
        ++index;
    }
    // No indices were gathered, as when the list has no entries.
    if (model.empty())
        return fail("\"parts\" is empty");
    return model;
}

std::optional<MeshData> LoadModel(World& world, std::string_view path) {
    const std::optional<std::string> text = world.resources().LoadText(path);
    if (!text) {
        world.console().LogWarning("Model \"" + std::string(path) +
                                   "\" not found: its renderers draw nothing");
        return std::nullopt;
    }
    std::string error;
    std::optional<MeshData> model = ParseModel(*text, path, error);
    // The error already starts with the path, passed in above as the file name.
    if (!model)
        world.console().LogWarning("Model " + error + ": its renderers draw nothing");
    return model;
}

}  // namespace platform
