#include "gameplay/GameplayComponents.h"

#include "gameplay/level/CameraController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

using platform::Field;
using platform::FieldVisitor;

namespace {

void VisitCameraController(CameraController& c, FieldVisitor& v) {
    Field(v, "cart", c.cart);
    Field(v, "cm1", c.cm1);
    Field(v, "cm2", c.cm2);
    Field(v, "cm3", c.cm3);
}

}  // namespace

// One line per type; the field walks sit above (or in the type, as T::EditableFields).
void RegisterGameplayComponents(platform::ComponentRegistry& registry) {
    registry.Register<CameraController>(VisitCameraController);
}
