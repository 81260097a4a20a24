#pragma once

namespace platform {
class ComponentRegistry;
}

/// The services' components that a scene may place: the analytics manager and the ad facade.
void RegisterServicesComponents(platform::ComponentRegistry& registry);
