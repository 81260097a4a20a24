// Where enemies of a wave appear: anywhere inside a circle, or on a ring around a centre.
#pragma once

#include "platform/core/Math.h"

namespace platform {
class FieldVisitor;
}

struct SpawnArea {
    /// Centre, world space (its height is not used: enemies appear at the spawner's height).
    platform::Vector3 position{0};
    /// Circle radius, metres.
    float range = 0;
    /// Ring only: how far (metres, on x and z) a point may stray from the ring.
    float tolerance = 0;
    /// Anywhere inside the circle (true) or on its ring (false).
    bool inside = false;
};

/// The editable fields "position", "range", "tolerance", "inside".
void VisitFields(SpawnArea& a, platform::FieldVisitor& v);
