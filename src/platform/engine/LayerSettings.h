// The project's layer set-up, kept once in data: layer names by index and the layer pairs that
// pass through each other. A document {"layers": [{"index": 8, "name": "Character"}, ...],
// "ignoreCollisions": [["Bullet", "Bullet"], ...]}; both keys are optional.
#pragma once

#include <string_view>

#include "platform/scene/LoadError.h"

namespace platform {

class World;

/// Resource path InstallEngine reads the project's layers from, when the assets have it.
inline constexpr std::string_view kLayerSettingsPath = "settings/Layers.json";

/// Applies a layer document's text to the world's layer names and collision matrix. On a
/// fault nothing is applied and error (when given) names the file and the entry; false.
bool ApplyLayerSettings(World& world, std::string_view text, std::string_view file,
                        LoadError* error = nullptr);
/// Reads the document at a resource path and applies it; false (error set) when it is missing
/// or faulty.
bool LoadLayerSettings(World& world, std::string_view path, LoadError* error = nullptr);

}  // namespace platform
