/*
 * Registers the two input component types, each with the function that visits its editable fields.
 */
#include "input/InputComponents.h"

#include "input/InputTouch.h"
#include "input/JoyStick.h"
#include "platform/scene/ComponentRegistry.h"

// One line per type.
void RegisterInputComponents(platform::ComponentRegistry& registry) {
    registry.Register<InputTouch>(&InputTouch::EditableFields);
    registry.Register<JoyStick>(&JoyStick::EditableFields);
}
