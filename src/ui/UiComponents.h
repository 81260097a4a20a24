// The user interface's components that scenes place, with their editable fields.
#pragma once

namespace platform {
class ComponentRegistry;
}

/// Registers every panel, the gun shop, the debug panels and the cheats, and makes item icons
/// resolve through the loaded sprite atlases (per world).
void RegisterUiComponents(platform::ComponentRegistry& registry);
