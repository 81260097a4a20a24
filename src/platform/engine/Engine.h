// The engine's component types in scene and prefab documents: the editable fields of the
// physics, navigation, animation, rendering and tween components, and the loaders of the assets
// they name by path. A game calls InstallEngine on its World before loading any scene, then
// registers its own component types the same way (ComponentRegistry::Of(world).Register).
#pragma once

namespace platform {

class AssetLoaders;
class ComponentRegistry;
class World;

/// Registers every engine component type and asset loader with the world, and applies the
/// project's layer settings when the assets hold them (see LayerSettings.h).
void InstallEngine(World& world);
/// The engine's component types (names as their C++ class: "Rigidbody", "NavMeshAgent", ...).
void RegisterEngineComponents(ComponentRegistry& registry);
/// Loaders of the engine's assets by path (animator controllers, ...).
void RegisterEngineAssets(AssetLoaders& loaders);

}  // namespace platform
