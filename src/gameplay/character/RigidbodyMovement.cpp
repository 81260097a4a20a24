/*
 * Turns an input direction into a rigid body velocity. Input stores a unit direction and a weight
 * of 0 or 1, and UpdateState ramps the speed and replaces that direction with the full velocity.
 * Input therefore has to run before each UpdateState, or the previous velocity would be scaled by
 * the speed again. Rotate and LookAt turn only the transform.
 */
#include "gameplay/character/RigidbodyMovement.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/Fields.h"

using platform::Vector3;

void VisitFields(MovementSettings& s, platform::FieldVisitor& v) {
    platform::Field(v, "Gravity", s.Gravity);
    platform::Field(v, "Acceleration", s.Acceleration);
    platform::Field(v, "Decceleration", s.Decceleration);
    platform::Field(v, "MoveSpeed", s.MoveSpeed);
    platform::Field(v, "RotationSpeed", s.RotationSpeed);
}

void RigidbodyMovement::EditableFields(RigidbodyMovement& m, platform::FieldVisitor& v) {
    platform::Field(v, "Settings", m.Settings);
}

void RigidbodyMovement::Awake() {
    body = gameObject()->GetComponent<platform::Rigidbody>();
}

void RigidbodyMovement::Input(Vector3 input) {
    velocity = platform::Normalized(input);
    // The normalized vector has length 1, or 0 without input, so 0.5 separates the two cases.
    weight = platform::Magnitude(velocity) > 0.5f ? 1.0f : 0.0f;
    hasInput = weight > 0;
}

void RigidbodyMovement::UpdateState() {
    const float dt = world().time().deltaTime();
    const float rate = weight > 0 ? Settings.Acceleration : Settings.Decceleration;
    // With the defaults and a 0.02 s frame, speed grows by 25 * 0.02 = 0.5 m/s, reaching 8 after
    // 16 frames.
    speed = platform::MoveTowards(speed, weight * Settings.MoveSpeed, rate * dt);
    velocity = speed * velocity + Settings.Gravity * Vector3(0, 1, 0);
    platform::Rigidbody* b = body.Get();
    if (!b)
        return;
    b->SetVelocity(velocity);
    if (platform::Magnitude(velocity) < 0.01f)
        b->Sleep();
}

void RigidbodyMovement::Rotate() {
    if (!hasInput)
        return;
    // Yaw is measured from +z, so (1, 0, 0) gives 90 degrees; gravity sits in y and has no effect
    // here.
    const float yaw = std::atan2(velocity.x, velocity.z) * platform::kRad2Deg;
    const platform::Quaternion target = platform::AngleAxis(yaw, Vector3(0, 1, 0));
    platform::Transform* t = transform();
    t->SetRotation(
        platform::Slerp(t->rotation(), target, Settings.RotationSpeed * world().time().deltaTime()));
}

bool RigidbodyMovement::LookAt(Vector3 target) {
    platform::Transform* t = transform();
    const Vector3 d = target - t->position();
    // At zero distance there is no direction to look along.
    if (platform::SqrMagnitude(d) == 0)
        return false;
    const platform::Quaternion look = platform::LookRotation(d, Vector3(0, 1, 0));
    t->SetRotation(
        platform::Slerp(t->rotation(), look, Settings.RotationSpeed * world().time().deltaTime() * 2));
    return platform::Dot(t->forward(), platform::Normalized(d)) > 0.99f;
}

float RigidbodyMovement::NormalizeSpeed() const {
    if (Settings.MoveSpeed <= 0)
        return 0;
    return platform::Clamp01(speed / Settings.MoveSpeed);
}
