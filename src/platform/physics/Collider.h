// Base of the box, sphere and capsule colliders: a shape on a scene object, with a centre
// and a trigger flag. A collider under an enabled Rigidbody (on its own object or an
// ancestor's) moves with that body; any other collider is static and follows its transform.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    /// Centre of the shape in the object's local space (scaled with it), metres.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The surface. A collider with a body of its own (static colliders and triggers) has its
    /// own; the colliders of a rigid body share the material of its first collider, as the
    /// physics world keeps one per body.
    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);
    /// The enabled Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return attached_; }

    /// A component of type T on this collider's own object, or null.
    template <class T>
    T* GetComponent() const {
        return gameObject()->GetComponent<T>();
    }
    /// A component of type T on this collider's object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        return gameObject()->GetComponentInParent<T>();
    }

    /// Disabling keeps the collider's physics body (out of the simulation) so that enabling
    /// it again, as a pool does, allocates nothing.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The shape in the collider's local space with the given world scale applied.
    virtual ShapeDesc Shape(Vector3 scale) const = 0;

protected:
    /// Called by setters of shape properties: the body takes the new shape and keeps its
    /// contacts.
    void ShapeChanged();
    /// A shape of the given type carrying the scaled centre and this collider as user data.
    ShapeDesc BaseShape(ShapeType type, Vector3 scale) const;

private:
    friend class PhysicsSystem;

    Vector3 center_{0};
    bool isTrigger_ = false;
    PhysicsMaterial material_;
    PhysicsSystem* system_ = nullptr;  // set while registered
    bool parked_ = false;              // registered but disabled: body kept out of the simulation
    Rigidbody* attached_ = nullptr;
    BodyId body_;                       // own body: triggers and static colliders
    Transform* boundParent_ = nullptr;  // parent when bound, to notice reparenting
    Vector3 lastPosition_{0};
    Quaternion lastRotation_{1, 0, 0, 0};
    Vector3 lastScale_{1};
    int lastLayer_ = 0;
};

}  // namespace platform
