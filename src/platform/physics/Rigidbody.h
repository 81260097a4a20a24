// A body that physics moves: velocity, mass, gravity, frozen axes, sleep. Its colliders are
// the enabled solid colliders on its object and its descendants. A dynamic body writes its
// pose to the transform after each physics step; a kinematic one follows its transform.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsSystem;

class Rigidbody final : public Component {
public:
    /// Metres per second, world space. Setting it wakes the body; frozen axes stay zero.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    /// Kilograms, 1 by default; values below 1e-7 are raised to it.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// A kinematic body is moved only by its transform and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// Linear and angular damping per second (0 and 0.05 by default).
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    /// RigidbodyConstraints bits: frozen position and rotation axes (world axes).
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    /// Stops the body until a contact or a new velocity wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    /// The body's position as physics sees it (the transform's after each step).
    Vector3 position() const;

    /// Deactivating the object keeps the body (out of the simulation) for the next
    /// activation; disabling the component alone leaves its colliders static.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    BodyDesc Desc() const;

    Vector3 velocity_{0}, angularVelocity_{0};  // kept while the body is not registered
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f, angularDrag_ = 0.05f;
    uint32_t constraints_ = kFreezeNone;

    PhysicsSystem* system_ = nullptr;  // set while registered
    bool parked_ = false;              // object deactivated: body kept out of the simulation
    bool shapesDirty_ = false;         // a collider of it was enabled or disabled
    BodyId body_;
    Vector3 lastPosition_{0};
    Quaternion lastRotation_{1, 0, 0, 0};
    int lastLayer_ = 0;
};

}  // namespace platform
