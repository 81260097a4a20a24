// A ball around every solid shape the physics world has on some layers: a sphere query on
// those layers that stays clear of it can find nothing, so it need not be asked.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

struct BodyBall {
    uint32_t mask = 0;            ///< the layers it stands for
    platform::Vector3 center{0};  ///< world space, metres
    float radius = 0;             ///< metres
};
