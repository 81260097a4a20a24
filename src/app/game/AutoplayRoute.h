// A route that a level designer places in a level without a gun for the autoplay bot: the bot
// walks the character from point to point, pushing the obstacles in its way into their places.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class FieldVisitor;
}

class AutoplayRoute : public platform::Component {
public:
    /// World positions, walked in order; the ground height is ignored.
    std::vector<platform::Vector3> waypoints;
    /// Metres from a waypoint at which it counts as reached.
    float reach = 0.6f;

    static void EditableFields(AutoplayRoute& r, platform::FieldVisitor& v);
};
