/*
 * Registers the component types a world needs. The engine is installed first, then the world's
 * registry is filled folder by folder.
 */
#include "app/game/InstallGame.h"

#include "app/game/AutoplayRoute.h"
#include "flow/FlowComponents.h"
#include "gameplay/GameplayComponents.h"
#include "input/InputComponents.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/ServicesComponents.h"
#include "ui/UiComponents.h"

void InstallGame(platform::World& world) {
    platform::InstallEngine(world);
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Of(world);
    RegisterGameplayComponents(registry);
    RegisterInputComponents(registry);
    RegisterUiComponents(registry);
    RegisterFlowComponents(registry);
    RegisterServicesComponents(registry);
    // Registered with its field function, through which the waypoints and the reach can be visited
    // by name.
    registry.Register<AutoplayRoute>(&AutoplayRoute::EditableFields);
}
