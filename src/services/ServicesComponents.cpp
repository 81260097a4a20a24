#include "services/ServicesComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "services/Advertising.h"
#include "services/AnalyticsSDKManager.h"

void RegisterServicesComponents(platform::ComponentRegistry& registry) {
    registry.Register<AnalyticsSDKManager>();
    registry.Register<Advertising>();
}
