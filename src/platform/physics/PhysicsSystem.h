// The physics of one World: keeps the physics world in step with the colliders and rigid
// bodies of the running scenes, steps it every fixed step, writes dynamic bodies back to
// their transforms and delivers trigger contacts to the components of both objects.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Rigidbody;
class World;

class PhysicsSystem final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Physics; }
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// The world's physics system, added on first use.
    static PhysicsSystem& Of(World& world);

    /// The low-level world (for tools, tests and benchmarks).
    PhysicsWorld& world() { return physics_; }

    /// Moves bodies from their transforms, steps dt seconds, writes dynamic bodies back,
    /// then delivers trigger enter, stay and exit.
    void FixedStep(float dt) override;

    /// First collider on the layers of mask hit by a ray of at most maxDistance metres.
    /// Colliders of objects being destroyed are not hit.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// Fills out (cleared first) with every collider on the layers of mask overlapping the
    /// sphere; returns how many.
    int OverlapSphere(Vector3 center, float radius, uint32_t mask, std::vector<Collider*>& out,
                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// Whether any collider on the layers of mask overlaps the sphere.
    bool CheckSphere(Vector3 center, float radius, uint32_t mask,
                     QueryTriggers triggers = QueryTriggers::Ignore);

    // Called by the components.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    /// Disabled colliders and the rigid bodies of deactivated objects keep their bodies out of
    /// the simulation, ready to come back without allocating.
    void Park(Collider* collider);
    void Unpark(Collider* collider);
    void Park(Rigidbody* body);
    void Unpark(Rigidbody* body);
    /// Re-reads a collider's shape and trigger flag. The body and its contacts stay unless
    /// the collider joins or leaves a rigid body.
    void Reshape(Collider* collider);
    /// Re-reads a collider's rigid body; a re-made body first ends its contacts with exits.
    void Rebind(Collider* collider);
    void MaterialChanged(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void RigidbodyTypeChanged(Rigidbody* body);

private:
    void Bind(Collider* c);
    void Unbind(Collider* c);
    /// Delivers exits for the contacts a collider has now (before its body is re-made).
    void EndContacts(Collider* c);
    void RebuildShapes(Rigidbody* body);
    /// Whether the collider keeps a body of its own under this rigid body (or none).
    static bool OwnBody(const Collider* c, const Rigidbody* rb);
    Rigidbody* FindRigidbody(const Collider* c) const;
    void SyncIn();
    void WriteBack();
    void DeliverTriggers();
    void Deliver(Collider* self, TriggerPhase phase, Collider* other);
    bool Usable(const Collider* c) const;

    World& owner_;
    PhysicsWorld physics_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<ShapeRef> overlapScratch_;
    std::vector<ShapeDesc> shapeScratch_;
    std::vector<Collider*> rebindScratch_;
    std::vector<TriggerEvent> exitScratch_;
};

}  // namespace platform
