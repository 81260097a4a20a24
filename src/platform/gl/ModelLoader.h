// Small composed models: a JSON document naming primitives and where each sits, merged into
// one mesh (so a model costs one instanced draw like a primitive).
//   { "parts": [ { "mesh": "Capsule", "position": [0, 1, 0], "rotation": [0, 0, 0],
//                  "scale": [1, 1, 1] }, ... ] }
// rotation is Euler degrees; position, rotation and scale may be left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gl/MeshData.h"

namespace platform {

class World;

/// Parses a model document; on failure none and an error naming the file and the field.
std::optional<MeshData> ParseModel(std::string_view json, std::string_view fileName, std::string& error);
/// Loads a model by resource path; warns once in the console (naming the file) when it is
/// missing or damaged, and gives none.
std::optional<MeshData> LoadModel(World& world, std::string_view path);

}  // namespace platform
