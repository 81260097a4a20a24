#include "platform/engine/Engine.h"

#include "platform/core/World.h"
#include "platform/engine/EngineFields.h"
#include "platform/engine/LayerSettings.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsFields(registry);
    RegisterNavigationFields(registry);
    RegisterAnimationFields(registry);
    RegisterTweenFields(registry);
    RegisterRenderFields(registry);
    RegisterUiFields(registry);
}

void RegisterEngineAssets(AssetLoaders& loaders) {
    RegisterAnimationAssets(loaders);
    RegisterRenderAssets(loaders);
    RegisterUiAssets(loaders);
}

void InstallEngine(World& world) {
    RegisterEngineComponents(ComponentRegistry::Of(world));
    RegisterEngineAssets(AssetLoaders::Of(world));
    // The project's layers come with its assets; documents name layers, so they go first.
    if (world.resources().Resolve(kLayerSettingsPath)) {
        LoadError error;
        if (!LoadLayerSettings(world, kLayerSettingsPath, &error))
            world.console().LogError(error.ToString());
    }
}

}  // namespace platform
