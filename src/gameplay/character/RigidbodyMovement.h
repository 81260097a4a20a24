// Walking by setting the rigid body's velocity: speed ramps toward the top speed while there
// is input and back to zero without it; turning follows the input or a look target.
#pragma once

#include "gameplay/character/MovementSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"

class RigidbodyMovement : public platform::Component {
public:
    MovementSettings Settings;

    /// The direction to walk; only its direction counts (any non-zero input means full speed).
    void Input(platform::Vector3 input);
    /// Turns toward the input direction (when there is input), at RotationSpeed.
    void Rotate();
    /// Turns toward a world point at twice RotationSpeed; whether the new forward is within
    /// about 8 degrees of it (dot product above 0.99).
    bool LookAt(platform::Vector3 target);
    /// Speed between 0 and MoveSpeed mapped to [0, 1].
    float NormalizeSpeed() const;

    /// Ground speed now, m/s.
    float Speed() const { return speed; }
    float Weight() const { return weight; }
    bool HasInput() const { return hasInput; }
    /// The velocity given to the body on the last step.
    platform::Vector3 Velocity() const { return velocity; }
    platform::Rigidbody* Body() const { return body.Get(); }

    /// One movement step; runs after every per-frame update.
    void UpdateState();

    static void EditableFields(RigidbodyMovement& m, platform::FieldVisitor& v);

    void Awake() override;
    void LateUpdate() override { UpdateState(); }

private:
    bool hasInput = false;
    float weight = 0;
    platform::Vector3 velocity{0};
    float speed = 0;
    platform::Handle<platform::Rigidbody> body;
};
