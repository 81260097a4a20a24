// The designer-placed components of the gameplay folder in scene and prefab documents.
#pragma once

namespace platform {
class ComponentRegistry;
}

/// Registers every gameplay component type with its editable fields. Call after InstallEngine.
void RegisterGameplayComponents(platform::ComponentRegistry& registry);
