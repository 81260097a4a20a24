/*
 * Names a route's two editable fields for a visitor to handle.
 */
#include "app/game/AutoplayRoute.h"

#include "platform/scene/Fields.h"

void AutoplayRoute::EditableFields(AutoplayRoute& r, platform::FieldVisitor& v) {
    platform::Field(v, "waypoints", r.waypoints);
    platform::Field(v, "reach", r.reach);
}
