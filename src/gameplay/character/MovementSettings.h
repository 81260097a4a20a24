// The constants of velocity-driven walking; designers override them per character.
#pragma once

namespace platform {
class FieldVisitor;
}

struct MovementSettings {
    float Gravity = -9.8f;     ///< m/s added along world up to the velocity every frame
    float Acceleration = 25;   ///< m/s² of speed change while there is input
    float Decceleration = 25;  ///< m/s² of speed change without input
    float MoveSpeed = 8;       ///< m/s, top speed
    float RotationSpeed = 10;  ///< turning rate factor (interpolation per second)
};

void VisitFields(MovementSettings& s, platform::FieldVisitor& v);
