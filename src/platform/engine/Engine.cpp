#include "platform/engine/Engine.h"

#include "platform/core/World.h"
#include "platform/engine/EngineFields.h"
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
}

}  // namespace platform
