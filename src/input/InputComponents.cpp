#include "input/InputComponents.h"

#include "input/InputTouch.h"
#include "platform/scene/ComponentRegistry.h"

// One line per type.
void RegisterInputComponents(platform::ComponentRegistry& registry) {
    registry.Register<InputTouch>(&InputTouch::EditableFields);
}
