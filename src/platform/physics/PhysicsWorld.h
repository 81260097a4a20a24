// The low-level physics world: Bullet bodies and shapes keyed by stable ids, fixed steps,
// trigger events and layer-masked queries. Knows nothing of scene objects.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionObject;

namespace platform {

/// Owns every Bullet object it creates. Calls with a stale or null id do nothing and
/// return defaults. Not thread-safe; one world per run or per test.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Creates a body with no shapes; it joins the simulation once it has shapes.
    BodyId CreateBody(const BodyDesc& desc);
    /// Removes the body and its shapes; its trigger contacts end without exit events.
    void DestroyBody(BodyId id);
    /// Whether id names a live body.
    bool IsValid(BodyId id) const;
    /// Number of live bodies.
    int BodyCount() const { return liveBodies_; }

    /// Replaces the body's shapes (an empty list takes it out of the simulation).
    /// Ongoing trigger contacts of shapes with the same non-null user data carry over.
    void SetShapes(BodyId id, std::span<const ShapeDesc> shapes);
    int ShapeCount(BodyId id) const;
    void* UserData(BodyId id) const;
    void* ShapeUserData(BodyId id, int shape) const;

    /// Takes the body out of the simulation, the contacts and the queries (false) or puts it
    /// back (true), keeping its slot, shapes and settings, without allocating: pooled objects
    /// go in and out this way. Its trigger contacts end without exit events.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    /// Ends the ongoing trigger contacts of the body (of one of its shapes when shape >= 0),
    /// appending an exit event for each to exits: for a body about to be re-made while its
    /// contacts still hold.
    void EndContacts(BodyId id, int shape, std::vector<TriggerEvent>& exits);
    /// The body's surface (one per body).
    void SetMaterial(BodyId id, const PhysicsMaterial& material);
    PhysicsMaterial Material(BodyId id) const;
    /// The shapes the body has now.
    std::span<const ShapeDesc> Shapes(BodyId id) const;

    BodyType Type(BodyId id) const;
    void SetType(BodyId id, BodyType type);
    bool IsTrigger(BodyId id) const;
    void SetTrigger(BodyId id, bool trigger);
    int Layer(BodyId id) const;
    /// Moves the body to layer (0..31; others are ignored).
    void SetLayer(BodyId id, int layer);
    /// How many bodies in the world are on the layers of mask, enabled or not.
    std::size_t CountOnLayers(uint32_t mask) const;

    /// Puts the body at a pose at once (no velocity from the jump); wakes a dynamic body.
    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation);
    /// Kinematic bodies: where the body is at the end of the next step; the body gets the
    /// velocity of that motion and pushes dynamic bodies with it. Other types: SetPose.
    void MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation);
    glm::vec3 Position(BodyId id) const;
    glm::quat Rotation(BodyId id) const;

    /// Metres per second. Setting it wakes the body; frozen axes stay at zero.
    glm::vec3 LinearVelocity(BodyId id) const;
    void SetLinearVelocity(BodyId id, glm::vec3 velocity);
    /// Radians per second about world axes.
    glm::vec3 AngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);
    /// Adds an impulse (newton seconds) at the centre of mass of a dynamic body.
    void AddImpulse(BodyId id, glm::vec3 impulse);
    /// Kilograms; values below 1e-7 are raised to it.
    float Mass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    /// Linear and angular damping per second (>= 0).
    void SetDamping(BodyId id, float linear, float angular);
    bool UseGravity(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    /// RigidbodyConstraints bits. Freezing an axis also stops motion along it at once.
    uint32_t Constraints(BodyId id) const;
    void SetConstraints(BodyId id, uint32_t constraints);
    bool IsSleeping(BodyId id) const;
    /// Stops the body and puts it to sleep until a contact or a new velocity wakes it.
    void Sleep(BodyId id);
    void WakeUp(BodyId id);

    /// Metres per second squared; (0, -9.81, 0) by default.
    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);
    const CollisionMatrix& Matrix() const { return matrix_; }
    /// Sets whether bodies on layers a and b collide with each other.
    void SetLayerCollision(int a, int b, bool collide);

    /// Advances the simulation by dt seconds in one step, then gathers trigger events.
    void Step(float dt);
    /// The trigger events of the last step, valid until the next one.
    std::span<const TriggerEvent> TriggerEvents() const { return events_; }

    /// First shape hit by a ray of at most maxDistance metres from origin along direction
    /// (any length but zero) on the layers of mask. A ray that starts inside a shape does
    /// not hit that shape.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t mask, RayHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Fills out (cleared first) with each shape on the layers of mask that overlaps the
    /// sphere, once each; returns how many.
    int OverlapSphere(glm::vec3 center, float radius, uint32_t mask, std::vector<ShapeRef>& out,
                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Whether any shape on the layers of mask overlaps the sphere.
    bool CheckSphere(glm::vec3 center, float radius, uint32_t mask,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Queries walk Bullet's broadphase trees themselves and settle spheres, capsules and boxes
    /// in closed form (true, the default), or go through Bullet's own query calls and
    /// algorithms for every shape (false): the reference the closed forms are held to.
    void SetClosedFormQueries(bool on) { closedForms_ = on; }
    /// With closed forms: short rays read the bodies from flat copies of their broadphase boxes (a
    /// grid of the static ones, the others sorted along x) where that gives the walk's answer
    /// (true, the default), or always walk both of Bullet's trees (false). Both give the same
    /// answer; false is what the flat copies are held to.
    void SetGridRays(bool on) { gridRays_ = on; }

private:
    struct Impl;
    struct Body;
    struct TriggerPair {
        uint32_t trigger, other;  // slot indices
        int triggerShape, otherShape;
        auto operator<=>(const TriggerPair&) const = default;
    };
    Body* Find(BodyId id) const;
    void AddToWorld(Body& body);
    void RemoveFromWorld(Body& body);
    void RebuildShape(Body& body, std::span<const ShapeDesc> shapes);
    /// Resizes the body's Bullet shapes in place when shapes has the same kinds in the same
    /// layout; returns false (and changes nothing) otherwise.
    bool RefitShape(Body& body, std::span<const ShapeDesc> shapes);
    void ApplyType(Body& body);
    void ApplyMass(Body& body);
    void ApplyMaterial(Body& body);
    void ApplyFilter(Body& body);
    void CollectTriggerEvents();
    BodyId IdOfSlot(uint32_t slot) const;
    /// Runs a sphere query against each body on the layers of mask in turn instead of through
    /// the broadphase; the same bodies pass and the same contacts are reported.
    template <class Overlap>
    void OverlapListed(uint32_t mask, Overlap& overlap) const;
    /// Offers overlap each body whose broadphase leaf the query sphere meets, in the order
    /// Bullet's own box query would, and settles the pair.
    template <class Overlap>
    void OverlapTree(Overlap& overlap) const;
    /// Settles whether the query sphere overlaps body, by closed form or Bullet's algorithm.
    template <class Overlap>
    void OverlapPair(btCollisionObject* body, Overlap& overlap) const;
    /// A ray as the walks and the grid measure it (PhysicsWorld.cpp).
    struct RayProbe;
    /// Walks the broadphase trees along the ray in Bullet's order, past nodes it enters only
    /// beyond the nearest hit so far.
    template <class Ray>
    void CastRay(Ray& ray, const RayProbe& probe) const;
    /// Answers a short ray from the static bodies' grid and the other bodies' flat boxes; false
    /// (ray untouched) where only walking the trees can give the answer (a tie).
    template <class Ray>
    bool CastGrid(Ray& ray, const RayProbe& probe) const;

    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Body>> slots_;
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> freeSlots_;
    int liveBodies_ = 0;
    CollisionMatrix matrix_;
    std::vector<TriggerPair> pairs_, previousPairs_;
    std::vector<TriggerEvent> events_;
    /// Slots of the bodies in the world, by the layer they were added on: a query for a layer
    /// few bodies carry tests those directly.
    std::array<std::vector<uint32_t>, kPhysicsLayerCount> layerSlots_;
    bool closedForms_ = true;
    bool gridRays_ = true;
};

}  // namespace platform
