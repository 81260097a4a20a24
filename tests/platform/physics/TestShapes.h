// Shape descriptions the physics tests build their bodies from.
#pragma once

#include "platform/physics/PhysicsWorld.h"

namespace platform::test_shapes {

inline ShapeDesc Ball(float radius) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    return s;
}
/// direction: the capsule's axis, 0 = x, 1 = y (upright), 2 = z.
inline ShapeDesc Capsule(float radius, float height, int direction = 1) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
inline ShapeDesc Block(glm::vec3 size) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.size = size;
    return s;
}

}  // namespace platform::test_shapes
