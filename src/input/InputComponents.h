// The designer-placed components of the input folder in scene and prefab documents.
#pragma once

namespace platform {
class ComponentRegistry;
}

/// Registers every input component type with its editable fields. Call after InstallEngine.
void RegisterInputComponents(platform::ComponentRegistry& registry);
