#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/ClosedFormQueries.h"
#include "platform/physics/MovingBoxes.h"
#include "platform/physics/TriggerOverlapAlgorithm.h"

namespace platform {

namespace {

// Before main, so that no Bullet block is ever made by another allocator.
[[maybe_unused]] const bool g_bulletMemory = (BulletMemory::Install(), true);

constexpr float kMinMass = 1e-7f;
// Bullet needs a finite ray end; far beyond any arena, near enough for float precision.
constexpr float kMaxRayLength = 10000.0f;

btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btVector3 LinearFactor(uint32_t c) {
    return btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                     c & kFreezePositionZ ? 0 : 1);
}
btVector3 AngularFactor(uint32_t c) {
    return btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                     c & kFreezeRotationZ ? 0 : 1);
}

btVector3 BoxHalfExtents(const ShapeDesc& d) {
    return ToBt(glm::max(glm::abs(d.size) * 0.5f, glm::vec3(1e-4f)));
}
btScalar SphereRadius(const ShapeDesc& d) {
    return std::max(std::abs(d.radius), 1e-4f);
}
btScalar CapsuleRadius(const ShapeDesc& d) {
    return std::max(std::abs(d.radius), 1e-4f);
}
// A capsule shorter than its two caps is a sphere, as the height includes them.
btScalar CapsuleCylinder(const ShapeDesc& d) {
    return std::max(std::abs(d.height) - 2 * CapsuleRadius(d), 0.0f);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d) {
    switch (d.type) {
        case ShapeType::Box:
            return std::make_unique<btBoxShape>(BoxHalfExtents(d));
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(SphereRadius(d));
        case ShapeType::Capsule:
            if (d.direction == 0)
                return std::make_unique<btCapsuleShapeX>(CapsuleRadius(d), CapsuleCylinder(d));
            if (d.direction == 2)
                return std::make_unique<btCapsuleShapeZ>(CapsuleRadius(d), CapsuleCylinder(d));
            return std::make_unique<btCapsuleShape>(CapsuleRadius(d), CapsuleCylinder(d));
    }
    return nullptr;
}

// Builds a T afresh in the storage of s, which holds a T.
template <class T, class... A>
void Renew(btCollisionShape* s, A... args) {
    T* t = static_cast<T*>(s);
    std::destroy_at(t);
    ::new (static_cast<void*>(t)) T(args...);
}

// Gives s, made by MakeShape for a description of d's kind, d's dimensions without a new
// allocation: a tweened zone changes size every frame.
void RemakeShape(btCollisionShape* s, const ShapeDesc& d) {
    switch (d.type) {
        case ShapeType::Box:
            Renew<btBoxShape>(s, BoxHalfExtents(d));
            return;
        case ShapeType::Sphere:
            Renew<btSphereShape>(s, SphereRadius(d));
            return;
        case ShapeType::Capsule:
            if (d.direction == 0)
                Renew<btCapsuleShapeX>(s, CapsuleRadius(d), CapsuleCylinder(d));
            else if (d.direction == 2)
                Renew<btCapsuleShapeZ>(s, CapsuleRadius(d), CapsuleCylinder(d));
            else
                Renew<btCapsuleShape>(s, CapsuleRadius(d), CapsuleCylinder(d));
            return;
    }
}

// Two descriptions MakeShape turns into the same kind of Bullet shape.
bool SameKind(const ShapeDesc& a, const ShapeDesc& b) {
    if (a.type != b.type)
        return false;
    auto axis = [](int direction) { return direction == 0 || direction == 2 ? direction : 1; };
    return a.type != ShapeType::Capsule || axis(a.direction) == axis(b.direction);
}

bool HasOffset(const ShapeDesc& d) {
    return d.center != glm::vec3(0) || d.rotation != glm::quat(1, 0, 0, 0);
}

// One shape is handed to Bullet as it is. A body that contacts never turn (static or
// kinematic) carries an offset shape too, with Bullet's frame of the body moved onto the shape;
// a dynamic body turns about its own origin, so it needs a compound for an offset, as for
// several shapes. A compound costs in every pair: a packed crowd of offset capsules spent much
// of its step there.
bool NeedsCompound(std::span<const ShapeDesc> shapes, BodyType type) {
    if (shapes.size() != 1)
        return !shapes.empty();
    return type == BodyType::Dynamic && HasOffset(shapes[0]);
}

btTransform LocalTransform(const ShapeDesc& d) {
    return btTransform(ToBt(glm::normalize(d.rotation)), ToBt(d.center));
}

bool IsTriggerObject(const btCollisionObject* o);

// Contacts between two bodies that never respond to them (static or kinematic) are read by
// nothing unless one is a trigger: there are no collision events. A crowd of kinematic enemies
// would otherwise pay for every pair of neighbours.
bool Inert(const btCollisionObject* a, const btCollisionObject* b) {
    return a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && !IsTriggerObject(a) &&
           !IsTriggerObject(b);
}

// The broadphase keeps no such pair (a body's type and trigger flag change only while it is
// out of the world, so a kept pair never turns inert) ...
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        return !Inert(static_cast<const btCollisionObject*>(p0->m_clientObject),
                      static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// ... and the narrow phase skips one should it meet it anyway.
class RespondingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return !Inert(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
};

// Each body keeps its two combine modes in Bullet's second user index: friction in the low
// byte, bounciness in the next one.
int PackCombine(const PhysicsMaterial& m) {
    return static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 8);
}

btScalar Combine(PhysicsMaterialCombine a, PhysicsMaterialCombine b, btScalar x, btScalar y) {
    switch (std::max(a, b)) {
        case PhysicsMaterialCombine::Average:
            return (x + y) * btScalar(0.5);
        case PhysicsMaterialCombine::Minimum:
            return std::min(x, y);
        case PhysicsMaterialCombine::Multiply:
            return x * y;
        case PhysicsMaterialCombine::Maximum:
            return std::max(x, y);
    }
    return x * y;
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    auto ma = static_cast<PhysicsMaterialCombine>(a->getUserIndex2() & 0xff);
    auto mb = static_cast<PhysicsMaterialCombine>(b->getUserIndex2() & 0xff);
    return Combine(ma, mb, a->getFriction(), b->getFriction());
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    auto ma = static_cast<PhysicsMaterialCombine>((a->getUserIndex2() >> 8) & 0xff);
    auto mb = static_cast<PhysicsMaterialCombine>((b->getUserIndex2() >> 8) & 0xff);
    return Combine(ma, mb, a->getRestitution(), b->getRestitution());
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    RespondingDispatcher dispatcher{&configuration};
    // Triggers against capsules, which Bullet would test with its general convex search and
    // a penetration depth every step.
    TriggerOverlapAlgorithm::CreateFunc boxCapsule{
        configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE)};
    TriggerOverlapAlgorithm::CreateFunc capsuleBox{
        configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
    TriggerOverlapAlgorithm::CreateFunc sphereCapsule{
        configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE)};
    TriggerOverlapAlgorithm::CreateFunc capsuleSphere{
        configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE)};
    const bool registered = [this] {
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                               &sphereCapsule);
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &capsuleSphere);
        return true;
    }();
    PairFilter pairFilter;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Reused by sphere queries so that a query allocates no Bullet objects.
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
    // The nodes still to visit in a query's walk of a broadphase tree; room for deep trees
    // from the start.
    std::vector<const btDbvtNode*> walk = std::vector<const btDbvtNode*>(256);
    // Short rays read the static bodies here, and the others from movingBoxes, instead of walking
    // Bullet's trees.
    BroadphaseGrid fixedGrid;
    MovingBoxes movingBoxes;
    // Tells the grid or the moving boxes of a body whose broadphase leaf changed or which came or
    // went.
    void Touched(const btCollisionObject& o, bool inBroadphase) {
        if (BroadphaseGrid::Holds(o))
            fixedGrid.Touch(o, inBroadphase);
        else if (inBroadphase)
            movingBoxes.Touch(static_cast<uint32_t>(o.getUserIndex()));
    }
};

struct PhysicsWorld::Body {
    BodyDesc desc;
    uint32_t slot = 0;
    std::vector<ShapeDesc> shapes;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;  // what Bullet sees: a single child or the compound
    // Where the single shape sits in the body's frame when it is carried without a compound:
    // Bullet's transform of the body is the pose times this.
    btTransform offset = btTransform::getIdentity();

    /// The body's pose: its own origin, not Bullet's frame of it.
    btTransform Pose() const { return rigid->getWorldTransform() * offset.inverse(); }
    /// Moves a carried shape to a new offset, keeping the pose.
    void SetOffset(const btTransform& to) {
        const btTransform inverse = offset.inverse();
        const btTransform pose = rigid->getWorldTransform() * inverse;
        const btTransform previous = rigid->getInterpolationWorldTransform() * inverse;
        offset = to;
        rigid->setWorldTransform(pose * to);
        rigid->setInterpolationWorldTransform(previous * to);
    }
    std::unique_ptr<btRigidBody> rigid;
    bool inWorld = false;
    // Where the body sits in layerSlots_ while in the world (the layer it was added on).
    int listedLayer = 0;
    std::size_t listedIndex = 0;
    bool enabled = true;  // false: kept in Bullet's world but touching and found by nothing
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static bodies refresh their bounds when moved; the rest is left to Bullet.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->queryObject.setCollisionShape(&impl_->querySphere);
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->pairFilter);
    // Bullet multiplies the two sides' values by default; bodies carry their own modes.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    // A crowd in its zones and a hundred shots in flight keep some hundreds of trigger contacts:
    // room for them from the start, so that a level's first minute does not grow these lists.
    constexpr std::size_t kTriggerContacts = 1024;
    pairs_.reserve(kTriggerContacts);
    previousPairs_.reserve(kTriggerContacts);
    events_.reserve(kTriggerContacts);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : slots_)
        if (b)
            RemoveFromWorld(*b);
}

PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) const {
    if (id.index == 0 || id.index > slots_.size())
        return nullptr;
    uint32_t slot = id.index - 1;
    if (generations_[slot] != id.generation)
        return nullptr;
    return slots_[slot].get();
}

BodyId PhysicsWorld::IdOfSlot(uint32_t slot) const {
    return BodyId{slot + 1, generations_[slot]};
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return Find(id) != nullptr;
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        generations_.push_back(1);
    }
    auto body = std::make_unique<Body>();
    body->desc = desc;
    if (!CollisionMatrix::Valid(body->desc.layer))
        body->desc.layer = 0;
    if (!Finite(body->desc.position))
        body->desc.position = glm::vec3(0);
    body->desc.mass = std::isfinite(desc.mass) ? std::max(desc.mass, kMinMass) : 1.0f;
    body->slot = slot;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
    body->rigid = std::make_unique<btRigidBody>(info);
    ApplyMaterial(*body);
    btTransform t(ToBt(glm::normalize(desc.rotation)), ToBt(body->desc.position));
    body->rigid->setWorldTransform(t);
    body->rigid->setInterpolationWorldTransform(t);
    body->rigid->setUserIndex(static_cast<int>(slot));
    body->rigid->setDamping(desc.linearDamping, desc.angularDamping);
    slots_[slot] = std::move(body);
    ++liveBodies_;
    return IdOfSlot(slot);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Body* b = Find(id);
    if (!b)
        return;
    uint32_t slot = b->slot;
    RemoveFromWorld(*b);
    auto drop = [slot](const TriggerPair& p) { return p.trigger == slot || p.other == slot; };
    std::erase_if(previousPairs_, drop);
    slots_[slot].reset();
    ++generations_[slot];
    freeSlots_.push_back(slot);
    --liveBodies_;
}

void PhysicsWorld::RemoveFromWorld(Body& b) {
    if (!b.inWorld)
        return;
    impl_->Touched(*b.rigid, false);
    if (BroadphaseGrid::Holds(*b.rigid))
        impl_->fixedGrid.Leave(*b.rigid);
    else
        impl_->movingBoxes.Leave(b.slot);
    impl_->world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
    std::vector<uint32_t>& listed = layerSlots_[static_cast<std::size_t>(b.listedLayer)];
    const uint32_t moved = listed.back();
    listed[b.listedIndex] = moved;
    slots_[moved]->listedIndex = b.listedIndex;
    listed.pop_back();
}

void PhysicsWorld::AddToWorld(Body& b) {
    if (b.inWorld || !b.shape)
        return;
    ApplyType(b);
    int group = b.enabled ? static_cast<int>(CollisionMatrix::Bit(b.desc.layer)) : 0;
    int mask = b.enabled ? static_cast<int>(matrix_.MaskOf(b.desc.layer)) : 0;
    impl_->world.addRigidBody(b.rigid.get(), group, mask);
    b.inWorld = true;
    std::vector<uint32_t>& listed = layerSlots_[static_cast<std::size_t>(b.desc.layer)];
    b.listedLayer = b.desc.layer;
    b.listedIndex = listed.size();
    listed.push_back(b.slot);
    if (BroadphaseGrid::Holds(*b.rigid))
        impl_->fixedGrid.Join(*b.rigid);
    else if (const auto* proxy = static_cast<const btDbvtProxy*>(b.rigid->getBroadphaseHandle()))
        impl_->movingBoxes.Join(b.slot, proxy);
    impl_->Touched(*b.rigid, true);
    if (!b.enabled) {
        b.rigid->forceActivationState(DISABLE_SIMULATION);
        return;
    }
    if (b.desc.type == BodyType::Dynamic) {
        b.rigid->setGravity(b.desc.useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
        b.rigid->activate(true);
    }
}

void PhysicsWorld::ApplyMaterial(Body& b) {
    b.rigid->setFriction(std::max(b.desc.material.friction, 0.0f));
    b.rigid->setRestitution(std::clamp(b.desc.material.bounciness, 0.0f, 1.0f));
    b.rigid->setUserIndex2(PackCombine(b.desc.material));
}

// Group and mask from the layer, or none for a disabled body; old pairs were filtered by the
// old values, so they go.
void PhysicsWorld::ApplyFilter(Body& b) {
    btBroadphaseProxy* proxy = b.rigid->getBroadphaseHandle();
    if (!proxy)
        return;
    proxy->m_collisionFilterGroup = b.enabled ? static_cast<int>(CollisionMatrix::Bit(b.desc.layer)) : 0;
    proxy->m_collisionFilterMask = b.enabled ? static_cast<int>(matrix_.MaskOf(b.desc.layer)) : 0;
    impl_->world.getPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* b = Find(id);
    if (!b || b->enabled == enabled)
        return;
    b->enabled = enabled;
    if (!enabled) {
        uint32_t slot = b->slot;
        std::erase_if(previousPairs_,
                      [slot](const TriggerPair& p) { return p.trigger == slot || p.other == slot; });
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (!b->inWorld)
        return;
    ApplyFilter(*b);
    if (!enabled) {
        b->rigid->forceActivationState(DISABLE_SIMULATION);
        return;
    }
    BodyType type =
        b->desc.type == BodyType::Static && b->desc.isTrigger ? BodyType::Kinematic : b->desc.type;
    b->rigid->forceActivationState(type == BodyType::Dynamic     ? ACTIVE_TAG
                                   : type == BodyType::Kinematic ? DISABLE_DEACTIVATION
                                                                 : ISLAND_SLEEPING);
    if (type == BodyType::Dynamic)
        b->rigid->setGravity(b->desc.useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
    b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
    impl_->world.updateSingleAabb(b->rigid.get());
    impl_->Touched(*b->rigid, true);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    Body* b = Find(id);
    return b && b->enabled;
}

void PhysicsWorld::EndContacts(BodyId id, int shape, std::vector<TriggerEvent>& exits) {
    Body* b = Find(id);
    if (!b)
        return;
    uint32_t slot = b->slot;
    std::erase_if(previousPairs_, [&](const TriggerPair& p) {
        bool hit = (p.trigger == slot && (shape < 0 || p.triggerShape == shape)) ||
                   (p.other == slot && (shape < 0 || p.otherShape == shape));
        if (hit)
            exits.push_back(TriggerEvent{TriggerPhase::Exit, IdOfSlot(p.trigger), p.triggerShape,
                                         IdOfSlot(p.other), p.otherShape});
        return hit;
    });
}

void PhysicsWorld::SetMaterial(BodyId id, const PhysicsMaterial& material) {
    Body* b = Find(id);
    if (!b || b->desc.material == material)
        return;
    b->desc.material = material;
    ApplyMaterial(*b);
}

PhysicsMaterial PhysicsWorld::Material(BodyId id) const {
    Body* b = Find(id);
    return b ? b->desc.material : PhysicsMaterial{};
}

std::span<const ShapeDesc> PhysicsWorld::Shapes(BodyId id) const {
    Body* b = Find(id);
    return b ? std::span<const ShapeDesc>(b->shapes) : std::span<const ShapeDesc>();
}

// Sets flags, mass and activation for the body's type; the body must be out of the world.
void PhysicsWorld::ApplyType(Body& b) {
    btRigidBody& r = *b.rigid;
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.desc.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    BodyType type = b.desc.type;
    // A static trigger is kept awake as a kinematic object so it sees sleeping bodies
    // and can be moved; only its events remember that it is static.
    if (type == BodyType::Static && b.desc.isTrigger)
        type = BodyType::Kinematic;
    if (type == BodyType::Static)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (type == BodyType::Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    if (type == BodyType::Dynamic) {
        ApplyMass(b);
        r.setLinearFactor(LinearFactor(b.desc.constraints));
        r.setAngularFactor(AngularFactor(b.desc.constraints));
        r.forceActivationState(ACTIVE_TAG);
    } else {
        r.setMassProps(0, btVector3(0, 0, 0));
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.forceActivationState(type == BodyType::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    r.updateInertiaTensor();
}

void PhysicsWorld::ApplyMass(Body& b) {
    btVector3 inertia(0, 0, 0);
    if (b.shape)
        b.shape->calculateLocalInertia(b.desc.mass, inertia);
    b.rigid->setMassProps(b.desc.mass, inertia);
    b.rigid->updateInertiaTensor();
}

void PhysicsWorld::RebuildShape(Body& b, std::span<const ShapeDesc> shapes) {
    b.shapes.assign(shapes.begin(), shapes.end());
    b.children.clear();
    b.compound.reset();
    b.shape = nullptr;
    for (const ShapeDesc& d : shapes)
        b.children.push_back(MakeShape(d));
    if (b.children.empty()) {
        b.SetOffset(btTransform::getIdentity());
        b.rigid->setCollisionShape(nullptr);
        return;
    }
    if (!NeedsCompound(shapes, b.desc.type)) {
        b.SetOffset(LocalTransform(shapes[0]));
        b.shape = b.children[0].get();
    } else {
        b.SetOffset(btTransform::getIdentity());
        b.compound =
            std::make_unique<btCompoundShape>(b.children.size() > 4, static_cast<int>(shapes.size()));
        for (size_t i = 0; i < shapes.size(); ++i) {
            btTransform local(ToBt(glm::normalize(shapes[i].rotation)), ToBt(shapes[i].center));
            b.compound->addChildShape(local, b.children[i].get());
        }
        b.shape = b.compound.get();
    }
    b.rigid->setCollisionShape(b.shape);
}

bool PhysicsWorld::RefitShape(Body& b, std::span<const ShapeDesc> shapes) {
    if (shapes.empty() || shapes.size() != b.shapes.size() ||
        NeedsCompound(shapes, b.desc.type) != (b.compound != nullptr))
        return false;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (!SameKind(shapes[i], b.shapes[i]))
            return false;
    b.shapes.assign(shapes.begin(), shapes.end());
    for (size_t i = 0; i < shapes.size(); ++i) {
        RemakeShape(b.children[i].get(), shapes[i]);
        if (b.compound)
            b.compound->updateChildTransform(
                static_cast<int>(i),
                btTransform(ToBt(glm::normalize(shapes[i].rotation)), ToBt(shapes[i].center)), false);
    }
    if (b.compound)
        b.compound->recalculateLocalAabb();
    else
        b.SetOffset(LocalTransform(shapes[0]));
    if (!b.inWorld)
        return true;
    // Contact points are held in the shapes' own spaces and would outlive a shrink; the pairs
    // stay, and their contacts are found afresh in the next step.
    if (btBroadphaseProxy* proxy = b.rigid->getBroadphaseHandle())
        impl_->world.getPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
    if (b.desc.type == BodyType::Dynamic) {
        ApplyMass(b);
        if (b.enabled)
            b.rigid->activate(true);
    }
    impl_->world.updateSingleAabb(b.rigid.get());
    impl_->Touched(*b.rigid, true);
    return true;
}

void PhysicsWorld::SetShapes(BodyId id, std::span<const ShapeDesc> shapes) {
    Body* b = Find(id);
    if (!b)
        return;
    // Contacts follow a shape to its new index when its user data names it.
    auto remap = [&](int oldIndex) -> int {
        void* u = oldIndex >= 0 && oldIndex < static_cast<int>(b->shapes.size())
                      ? b->shapes[oldIndex].userData
                      : nullptr;
        if (!u)
            return -1;
        for (size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].userData == u)
                return static_cast<int>(i);
        return -1;
    };
    uint32_t slot = b->slot;
    for (auto it = previousPairs_.begin(); it != previousPairs_.end();) {
        if (it->trigger == slot)
            it->triggerShape = remap(it->triggerShape);
        if (it->other == slot)
            it->otherShape = remap(it->otherShape);
        if (it->triggerShape < 0 || it->otherShape < 0)
            it = previousPairs_.erase(it);
        else
            ++it;
    }
    std::sort(previousPairs_.begin(), previousPairs_.end());

    // Same kinds of shape in the same places: the body keeps its Bullet shapes, broadphase
    // entry and pairs, and only their sizes change.
    if (RefitShape(*b, shapes))
        return;
    RemoveFromWorld(*b);
    RebuildShape(*b, shapes);
    AddToWorld(*b);
}

int PhysicsWorld::ShapeCount(BodyId id) const {
    Body* b = Find(id);
    return b ? static_cast<int>(b->shapes.size()) : 0;
}
void* PhysicsWorld::UserData(BodyId id) const {
    Body* b = Find(id);
    return b ? b->desc.userData : nullptr;
}
void* PhysicsWorld::ShapeUserData(BodyId id, int shape) const {
    Body* b = Find(id);
    if (!b || shape < 0 || shape >= static_cast<int>(b->shapes.size()))
        return nullptr;
    return b->shapes[shape].userData;
}

BodyType PhysicsWorld::Type(BodyId id) const {
    Body* b = Find(id);
    return b ? b->desc.type : BodyType::Static;
}
void PhysicsWorld::SetType(BodyId id, BodyType type) {
    Body* b = Find(id);
    if (!b || b->desc.type == type)
        return;
    bool was = b->inWorld;
    RemoveFromWorld(*b);
    b->desc.type = type;
    if (NeedsCompound(b->shapes, type) != (b->compound != nullptr)) {
        const std::vector<ShapeDesc> shapes = b->shapes;
        RebuildShape(*b, shapes);
    }
    if (was)
        AddToWorld(*b);
}
bool PhysicsWorld::IsTrigger(BodyId id) const {
    Body* b = Find(id);
    return b && b->desc.isTrigger;
}
void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    Body* b = Find(id);
    if (!b || b->desc.isTrigger == trigger)
        return;
    bool was = b->inWorld;
    RemoveFromWorld(*b);
    b->desc.isTrigger = trigger;
    if (was)
        AddToWorld(*b);
}
int PhysicsWorld::Layer(BodyId id) const {
    Body* b = Find(id);
    return b ? b->desc.layer : 0;
}
void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Body* b = Find(id);
    if (!b || !CollisionMatrix::Valid(layer) || b->desc.layer == layer)
        return;
    b->desc.layer = layer;
    if (b->inWorld) {
        // Re-adding drops the old broadphase pairs, which were filtered by the old layer.
        RemoveFromWorld(*b);
        btVector3 lin = b->rigid->getLinearVelocity(), ang = b->rigid->getAngularVelocity();
        AddToWorld(*b);
        if (b->desc.type == BodyType::Dynamic) {
            b->rigid->setLinearVelocity(lin);
            b->rigid->setAngularVelocity(ang);
        }
    }
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body* b = Find(id);
    if (!b || !Finite(position))
        return;
    btTransform t = btTransform(ToBt(glm::normalize(rotation)), ToBt(position)) * b->offset;
    b->rigid->setWorldTransform(t);
    b->rigid->setInterpolationWorldTransform(t);
    if (!b->inWorld)
        return;
    if (b->desc.type == BodyType::Dynamic)
        b->rigid->activate(true);
    impl_->world.updateSingleAabb(b->rigid.get());
    impl_->Touched(*b->rigid, true);
}

void PhysicsWorld::MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body* b = Find(id);
    if (!b || !Finite(position))
        return;
    if (b->desc.type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    // Bullet derives the velocity from the interpolation pose to this one at the next step.
    b->rigid->setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(position)) * b->offset);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
    Body* b = Find(id);
    return b ? ToGlm(b->Pose().getOrigin()) : glm::vec3(0);
}
glm::quat PhysicsWorld::Rotation(BodyId id) const {
    Body* b = Find(id);
    return b ? ToGlm(b->Pose().getRotation()) : glm::quat(1, 0, 0, 0);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    Body* b = Find(id);
    if (!b)
        return glm::vec3(0);
    // Bullet gives the velocity of its frame of the body, which sits on a carried shape.
    const btVector3 toOrigin = b->Pose().getOrigin() - b->rigid->getWorldTransform().getOrigin();
    return ToGlm(b->rigid->getLinearVelocity() + b->rigid->getAngularVelocity().cross(toOrigin));
}
void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 v) {
    Body* b = Find(id);
    if (!b || b->desc.type != BodyType::Dynamic || !Finite(v))
        return;
    b->rigid->setLinearVelocity(ToBt(v) * LinearFactor(b->desc.constraints));
    b->rigid->activate(true);
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    Body* b = Find(id);
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 v) {
    Body* b = Find(id);
    if (!b || b->desc.type != BodyType::Dynamic || !Finite(v))
        return;
    b->rigid->setAngularVelocity(ToBt(v) * AngularFactor(b->desc.constraints));
    b->rigid->activate(true);
}
void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse) {
    Body* b = Find(id);
    if (!b || b->desc.type != BodyType::Dynamic || !b->inWorld || !Finite(impulse))
        return;
    b->rigid->applyCentralImpulse(ToBt(impulse));
    b->rigid->activate(true);
}

float PhysicsWorld::Mass(BodyId id) const {
    Body* b = Find(id);
    return b ? b->desc.mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
    Body* b = Find(id);
    if (!b || !std::isfinite(mass))
        return;
    b->desc.mass = std::max(mass, kMinMass);
    if (b->inWorld && b->desc.type == BodyType::Dynamic)
        ApplyMass(*b);
}
void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    Body* b = Find(id);
    if (!b || !std::isfinite(linear) || !std::isfinite(angular))
        return;
    b->desc.linearDamping = std::max(linear, 0.0f);
    b->desc.angularDamping = std::max(angular, 0.0f);
    b->rigid->setDamping(b->desc.linearDamping, b->desc.angularDamping);
}
bool PhysicsWorld::UseGravity(BodyId id) const {
    Body* b = Find(id);
    return b && b->desc.useGravity;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Body* b = Find(id);
    if (!b)
        return;
    b->desc.useGravity = useGravity;
    if (b->inWorld && b->desc.type == BodyType::Dynamic)
        b->rigid->setGravity(useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
}
uint32_t PhysicsWorld::Constraints(BodyId id) const {
    Body* b = Find(id);
    return b ? b->desc.constraints : 0u;
}
void PhysicsWorld::SetConstraints(BodyId id, uint32_t constraints) {
    Body* b = Find(id);
    if (!b)
        return;
    b->desc.constraints = constraints & kFreezeAll;
    btRigidBody& r = *b->rigid;
    btVector3 lf = LinearFactor(b->desc.constraints), af = AngularFactor(b->desc.constraints);
    r.setLinearFactor(lf);
    r.setAngularFactor(af);
    r.setLinearVelocity(r.getLinearVelocity() * lf);
    r.setAngularVelocity(r.getAngularVelocity() * af);
}
bool PhysicsWorld::IsSleeping(BodyId id) const {
    Body* b = Find(id);
    return b && b->desc.type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::Sleep(BodyId id) {
    Body* b = Find(id);
    if (!b || b->desc.type != BodyType::Dynamic || !b->enabled)
        return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->forceActivationState(ISLAND_SLEEPING);
}
void PhysicsWorld::WakeUp(BodyId id) {
    Body* b = Find(id);
    if (b && b->desc.type == BodyType::Dynamic)
        b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->world.getGravity());
}
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity))
        return;
    impl_->world.setGravity(ToBt(gravity));
    // The world only hands its gravity to bodies added after this; give it to the rest.
    for (auto& b : slots_)
        if (b && b->inWorld && b->desc.type == BodyType::Dynamic && b->desc.useGravity)
            b->rigid->setGravity(ToBt(gravity));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!CollisionMatrix::Valid(a) || !CollisionMatrix::Valid(b) || matrix_.Get(a, b) == collide)
        return;
    matrix_.Set(a, b, collide);
    for (auto& body : slots_) {
        if (!body || !body->inWorld)
            continue;
        int layer = body->desc.layer;
        if (layer != a && layer != b)
            continue;
        ApplyFilter(*body);
    }
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    // maxSubSteps 0: exactly one step of dt, no interpolation.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->movingBoxes.Stepped();
    CollectTriggerEvents();
}

void PhysicsWorld::CollectTriggerEvents() {
    pairs_.clear();
    btDispatcher& dispatcher = impl_->dispatcher;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        bool ta = IsTriggerObject(a), tb = IsTriggerObject(b);
        if (!ta && !tb)
            continue;
        uint32_t sa = static_cast<uint32_t>(a->getUserIndex()), sb = static_cast<uint32_t>(b->getUserIndex());
        const Body* ba = slots_[sa].get();
        const Body* bb = slots_[sb].get();
        // As in most engines, two bodies that never move raise no trigger events.
        if (ba->desc.type == BodyType::Static && bb->desc.type == BodyType::Static)
            continue;
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() >= 0)
                continue;
            int ia = ba->compound ? point.m_index0 : 0;
            int ib = bb->compound ? point.m_index1 : 0;
            if (ia < 0 || ia >= static_cast<int>(ba->shapes.size()))
                ia = 0;
            if (ib < 0 || ib >= static_cast<int>(bb->shapes.size()))
                ib = 0;
            // The trigger side leads; between two triggers the lower slot does.
            bool aLeads = ta && (!tb || sa < sb);
            pairs_.push_back(aLeads ? TriggerPair{sa, sb, ia, ib} : TriggerPair{sb, sa, ib, ia});
        }
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());

    events_.clear();
    auto emit = [this](TriggerPhase phase, const TriggerPair& p) {
        events_.push_back(
            TriggerEvent{phase, IdOfSlot(p.trigger), p.triggerShape, IdOfSlot(p.other), p.otherShape});
    };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < previousPairs_.size()) {
        if (j == previousPairs_.size() || (i < pairs_.size() && pairs_[i] < previousPairs_[j])) {
            emit(TriggerPhase::Enter, pairs_[i++]);
        } else if (i == pairs_.size() || previousPairs_[j] < pairs_[i]) {
            emit(TriggerPhase::Exit, previousPairs_[j++]);
        } else {
            emit(TriggerPhase::Stay, pairs_[i]);
            ++i;
            ++j;
        }
    }
    std::swap(pairs_, previousPairs_);
}

namespace {

int ChildIndex(const btCollisionObject* o, int index) {
    return o->getCollisionShape() && o->getCollisionShape()->isCompound() ? std::max(index, 0) : 0;
}

bool PassesFilter(const btBroadphaseProxy* proxy, uint32_t mask, QueryTriggers triggers) {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0)
        return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers == QueryTriggers::Collide || !IsTriggerObject(o);
}

struct MaskedClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    /// The ray with its inverse direction, signs and leeway worked out, when first asked for: a
    /// short ray the flat boxes settle without a hit never needs them.
    const MaskedClosestRay& Measured() const {
        if (!measured) {
            const btVector3 along = m_rayToWorld - m_rayFromWorld;
            for (int i = 0; i < 3; ++i) {
                inverse[i] = along[i] == 0 ? BT_LARGE_FLOAT : 1 / along[i];
                signs[i] = inverse[i] < 0;
            }
            const btScalar length = along.length();
            slack = length > 0 ? kRaySlack / length : 0;
            measured = true;
        }
        return *this;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!PassesFilter(proxy, mask, triggers))
            return false;
        if (!hasHit())
            return true;
        // The broadphase offers every shape whose box the whole ray crosses, in no order; one
        // whose box the ray enters only beyond the nearest hit so far cannot be hit nearer, so
        // its exact (and far dearer) ray test is skipped.
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
        if (!leaf)
            return true;
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar entry = 0;
        Measured();
        return btRayAabb2(m_rayFromWorld, inverse, signs, bounds, entry, 0, m_closestHitFraction + slack);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    // A centimetre of leeway (as a fraction of the ray), so that two surfaces the exact tests
    // put at the same distance are both still tried.
    static constexpr btScalar kRaySlack = 0.01f;
    uint32_t mask;
    QueryTriggers triggers;
    int child = 0;
    mutable btVector3 inverse;
    mutable unsigned int signs[3];
    mutable btScalar slack = 0;
    mutable bool measured = false;
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const btCollisionObject* query, btScalar radius, uint32_t mask, QueryTriggers triggers,
                  std::vector<ShapeRef>* out)
        : query(query),
          center(query->getWorldTransform().getOrigin()),
          radius(radius),
          mask(mask),
          triggers(triggers),
          out(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (Done())
            return false;
        return PassesFilter(proxy, mask, triggers);
    }
    /// A yes/no test is done at the first overlap.
    bool Done() const { return !out && found; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // contactTest also reports near misses; only real overlaps count.
        if (cp.getDistance() > 0)
            return 0;
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* o = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Add(o, ChildIndex(o, firstIsQuery ? index1 : index0));
        return 0;
    }
    void Add(const btCollisionObject* o, int child) {
        found = true;
        if (!out)
            return;
        uint32_t slot = static_cast<uint32_t>(o->getUserIndex());
        for (const ShapeRef& s : *out)
            if (s.body.index == slot + 1 && s.shape == child)
                return;
        AddOnce(o, child);
    }
    /// For a shape met once by the query's walk, as a single-shape body is: no need to look
    /// through what was found before.
    void AddOnce(const btCollisionObject* o, int child) {
        found = true;
        if (out)
            out->push_back(
                ShapeRef{BodyId{static_cast<uint32_t>(o->getUserIndex()) + 1, 0}, child, nullptr, nullptr});
    }
    const btCollisionObject* query;
    btVector3 center;
    btScalar radius;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<ShapeRef>* out;
    bool found = false;
};

// Whether the sphere reaches the box (a tree node's volume); no shape under a node it misses
// can overlap it.
bool SphereMeetsBox(const btDbvtVolume& box, const btVector3& center, btScalar radius) {
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    btScalar gap2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar g = std::max(std::max(lo[i] - center[i], center[i] - hi[i]), btScalar(0));
        gap2 += g * g;
    }
    return gap2 <= radius * radius;
}

// Up to this many bodies on a query's layers, testing each beats walking the broadphase tree.
constexpr std::size_t kDirectQueryBodies = 16;

}  // namespace

std::size_t PhysicsWorld::CountOnLayers(uint32_t mask) const {
    std::size_t n = 0;
    // The mask's layers only, lowest first: queries ask for one or two of the 32, many times
    // a frame.
    for (uint32_t m = mask; m; m &= m - 1)
        n += layerSlots_[static_cast<std::size_t>(__builtin_ctz(m))].size();
    return n;
}

template <class Overlap>
void PhysicsWorld::OverlapListed(uint32_t mask, Overlap& overlap) const {
    // The broadphase would offer each body whose tree leaf meets the query's box, then run the
    // pair's collision algorithm; the same two tests, body by body.
    btCollisionObject& query = impl_->queryObject;
    btVector3 min, max;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), min, max);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    for (uint32_t m = mask; m; m &= m - 1) {  // the mask's layers, lowest first
        const int layer = __builtin_ctz(m);
        for (uint32_t slot : layerSlots_[static_cast<std::size_t>(layer)]) {
            btRigidBody* body = slots_[slot]->rigid.get();
            auto* proxy = static_cast<btDbvtProxy*>(body->getBroadphaseHandle());
            if (!proxy || !proxy->leaf || !overlap.needsCollision(proxy))
                continue;
            if (Intersect(proxy->leaf->volume, bounds))
                OverlapPair(body, overlap);
        }
    }
}

template <class Overlap>
void PhysicsWorld::OverlapPair(btCollisionObject* body, Overlap& overlap) const {
    if (closedForms_) {
        uint32_t children = 0;
        switch (ClosedFormQueries::SphereOverlaps(*body, overlap.center, overlap.radius, children)) {
            case ClosedFormQueries::Answer::Yes:
                // The walk meets a body once, so each child comes up once: in index order, as
                // Bullet reports a compound's children.
                for (int i = 0; children && !overlap.Done(); ++i, children >>= 1)
                    if (children & 1)
                        overlap.AddOnce(body, i);
                return;
            case ClosedFormQueries::Answer::No:
                return;
            case ClosedFormQueries::Answer::AskBullet:
                break;
        }
    }
    impl_->world.contactPairTest(&impl_->queryObject, body, overlap);
}

template <class Overlap>
void PhysicsWorld::OverlapTree(Overlap& overlap) const {
    // As btDbvtBroadphase::aabbTest: the moving bodies' tree, then the fixed ones', each depth
    // first with the second child first, so that results come in the same order. A node the
    // sphere itself misses is passed over too.
    btCollisionObject& query = impl_->queryObject;
    btVector3 min, max;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), min, max);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    std::vector<const btDbvtNode*>& walk = impl_->walk;
    for (const btDbvt& tree : impl_->broadphase.m_sets) {
        if (!tree.m_root)
            continue;
        walk.clear();
        walk.push_back(tree.m_root);
        while (!walk.empty()) {
            const btDbvtNode* node = walk.back();
            walk.pop_back();
            if (!Intersect(node->volume, bounds) ||
                !SphereMeetsBox(node->volume, overlap.center, overlap.radius))
                continue;
            if (node->isinternal()) {
                walk.push_back(node->childs[0]);
                walk.push_back(node->childs[1]);
                continue;
            }
            auto* body =
                static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            if (overlap.needsCollision(body->getBroadphaseHandle()))
                OverlapPair(body, overlap);
            if (overlap.Done())
                return;
        }
    }
}

// A ray as the tree walk and the grid measure it: along its unit direction, in metres, with the
// box around it turning most volumes away more cheaply than the slab test (bullets' rays are
// short). Both readers measure with this one, so that they agree to the last bit. The length and
// the inverse direction are worked out when a volume first passes the box test: most short rays
// meet nothing but their own box's neighbours, which the box test turns away.
struct PhysicsWorld::RayProbe {
    RayProbe(const btVector3& from, const btVector3& to) : from(from), to(to) {
        btVector3 low = from, high = from;
        low.setMin(to);
        high.setMax(to);
        around = btDbvtVolume::FromMM(low, high);
    }
    /// The ray's ends as Bullet's own ray test takes them; only shapes the closed forms leave to
    /// Bullet need them, so they are made then.
    btTransform FromPose() const { return btTransform(btQuaternion::getIdentity(), from); }
    btTransform ToPose() const { return btTransform(btQuaternion::getIdentity(), to); }
    /// The ray's length in metres.
    btScalar Length() const {
        Measure();
        return length;
    }
    /// How far the ray looks for a nearer hit than one at fraction (of the whole ray), with the
    /// leeway slack (also a fraction).
    btScalar Reach(btScalar fraction, btScalar slack) const {
        Measure();
        return std::min(length, (fraction + slack) * length);
    }
    /// Whether the ray enters volume within reach() metres (asked only when the volume meets the
    /// ray's box); entry is where.
    template <class ReachOf>
    bool Meets(const btDbvtVolume& volume, ReachOf&& reach, btScalar& entry) const {
        if (!Intersect(volume, around))
            return false;
        Measure();
        const btScalar within = reach();
        const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        return btRayAabb2(from, inverse, signs, bounds, entry, 0, within);
    }

    btVector3 from, to;
    btDbvtVolume around;

private:
    void Measure() const {
        if (measured)
            return;
        length = (to - from).length();
        const btVector3 direction = (to - from) / length;
        for (int i = 0; i < 3; ++i) {
            inverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            signs[i] = inverse[i] < 0;
        }
        measured = true;
    }
    mutable btScalar length = 0;
    mutable btVector3 inverse;
    mutable unsigned int signs[3];
    mutable bool measured = false;
};

namespace {

// A ray covering more grid cells than this walks the trees.
constexpr int kGridRayCells = 4;

}  // namespace

template <class Ray>
void PhysicsWorld::CastRay(Ray& ray, const RayProbe& probe) const {
    // As btCollisionWorld::rayTest over btDbvtBroadphase: the same trees in the same order. A node
    // the ray enters only beyond the nearest hit so far (and the leeway) holds nothing nearer, so
    // it is not opened.
    const btVector3& from = probe.from;
    const btVector3& to = probe.to;
    // Nodes are measured as they are put on the walk, so that the ones the ray misses never go
    // on it, and once more as they come off it once a hit may have shortened the ray.
    auto reach = [&] {
        return ray.hasHit() ? probe.Reach(ray.m_closestHitFraction, ray.Measured().slack) : probe.Length();
    };
    auto meets = [&](const btDbvtNode* node) {
        btScalar entry = 1;
        return probe.Meets(node->volume, reach, entry);
    };
    std::vector<const btDbvtNode*>& walk = impl_->walk;
    for (const btDbvt& tree : impl_->broadphase.m_sets) {
        if (!tree.m_root || !meets(tree.m_root))
            continue;
        walk.clear();
        walk.push_back(tree.m_root);
        while (!walk.empty()) {
            const btDbvtNode* node = walk.back();
            walk.pop_back();
            if (ray.hasHit() && !meets(node))
                continue;
            if (node->isinternal()) {
                for (const btDbvtNode* child : node->childs)
                    if (meets(child))
                        walk.push_back(child);
                continue;
            }
            if (ray.m_closestHitFraction == 0)
                return;
            auto* body =
                static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            if (!ray.needsCollision(body->getBroadphaseHandle()))
                continue;
            btScalar fraction = 1;
            btVector3 normal;
            switch (ClosedFormQueries::RayHits(*body, from, to, fraction, normal)) {
                case ClosedFormQueries::Answer::Yes:
                    if (fraction < ray.m_closestHitFraction) {
                        btCollisionWorld::LocalRayResult result(body, nullptr, normal, fraction);
                        ray.addSingleResult(result, true);
                    }
                    break;
                case ClosedFormQueries::Answer::No:
                    break;
                case ClosedFormQueries::Answer::AskBullet:
                    btCollisionWorld::rayTestSingle(probe.FromPose(), probe.ToPose(), body,
                                                    body->getCollisionShape(), body->getWorldTransform(),
                                                    ray);
                    break;
            }
        }
    }
}

template <class Ray>
bool PhysicsWorld::CastGrid(Ray& ray, const RayProbe& probe) const {
    BroadphaseGrid& grid = impl_->fixedGrid;
    if (grid.Stale())
        grid.Build();
    BroadphaseGrid::Span span;
    if (!grid.Cover(probe.around.Mins(), probe.around.Maxs(), kGridRayCells, span))
        return false;

    // The walk of both trees opens every body whose leaf the whole ray meets (unless it enters it
    // only beyond the nearest hit so far) and keeps the nearest hit, the first one met on a tie.
    // Every body in the broadphase is either static, in the grid, or among the moving boxes.
    struct Best {
        const btCollisionObject* body = nullptr;
        const btDbvtProxy* proxy = nullptr;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0}, point{0, 0, 0};
        int child = 0;
        bool fromBullet = false;
    } best;
    bool tied = false;
    auto test = [&](const btDbvtVolume& volume, const btDbvtProxy* proxy) {
        // Past the nearest hit so far (and its leeway, which keeps ties in) nothing can win or
        // tie, as in the walk: a longer ray through a crowd skips most exact tests.
        auto reach = [&] {
            return best.body ? probe.Reach(best.fraction, ray.Measured().slack) : probe.Length();
        };
        btScalar entry = 1;
        if (!probe.Meets(volume, reach, entry) || !PassesFilter(proxy, ray.mask, ray.triggers))
            return;
        auto* body = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (body == best.body)
            return;  // the same body again, from another cell
        Best found;
        switch (ClosedFormQueries::RayHits(*body, probe.from, probe.to, found.fraction, found.normal)) {
            case ClosedFormQueries::Answer::Yes:
                break;
            case ClosedFormQueries::Answer::No:
                return;
            case ClosedFormQueries::Answer::AskBullet: {
                // Bullet's own search on its own: the walk would report the same hit when it is
                // nearer than the nearest so far.
                Ray alone(probe.from, probe.to, ray.mask, ray.triggers);
                btCollisionWorld::rayTestSingle(probe.FromPose(), probe.ToPose(), body,
                                                body->getCollisionShape(), body->getWorldTransform(), alone);
                if (!alone.hasHit())
                    return;
                found.fraction = alone.m_closestHitFraction;
                found.normal = alone.m_hitNormalWorld;
                found.point = alone.m_hitPointWorld;
                found.child = alone.child;
                found.fromBullet = true;
                break;
            }
        }
        if (best.body && found.fraction == best.fraction) {
            tied = true;
            return;
        }
        if (!(found.fraction < best.fraction))
            return;
        found.body = body;
        found.proxy = proxy;
        best = found;
        tied = false;
    };
    impl_->movingBoxes.Query(probe.around.Mins(), probe.around.Maxs(),
                             [&](const btDbvtProxy* proxy, const btDbvtVolume& leaf) { test(leaf, proxy); });
    const std::span<const btDbvtProxy* const> touched = grid.Touched();
    auto consider = [&](const BroadphaseGrid::Entry& e) {
        if (!touched.empty() && std::find(touched.begin(), touched.end(), e.proxy) != touched.end())
            return;
        test(e.proxy->leaf->volume, e.proxy);
    };
    for (int z = span.z0; z <= span.z1; ++z)
        for (int x = span.x0; x <= span.x1; ++x)
            for (const BroadphaseGrid::Entry& e : grid.Cell(x, z))
                if (Intersect(e.volume, probe.around))
                    consider(e);
    grid.VisitWide(probe.around, consider);
    for (const btCollisionObject* moved : grid.Moved()) {
        const auto* proxy = static_cast<const btDbvtProxy*>(moved->getBroadphaseHandle());
        if (proxy && proxy->leaf)
            test(proxy->leaf->volume, proxy);
    }
    if (tied)
        return false;
    if (!best.body)
        return true;
    // The walk opens the winner's leaf (and so every node above it, whose volume holds it) only
    // if the ray, shortened to the nearest hit so far plus the leeway, still enters it; the
    // nearest so far is never nearer than the winner, so this holds if it holds at the winner.
    const btDbvtVolume& leaf = best.proxy->leaf->volume;
    btScalar entry = 1;
    const Ray& measured = ray.Measured();
    auto reach = [&] { return probe.Reach(best.fraction, measured.slack); };
    if (!probe.Meets(leaf, reach, entry))
        return false;
    const btVector3 bounds[2] = {leaf.Mins(), leaf.Maxs()};
    if (!btRayAabb2(ray.m_rayFromWorld, measured.inverse, measured.signs, bounds, entry, 0,
                    best.fraction + measured.slack))
        return false;
    auto* body = const_cast<btCollisionObject*>(best.body);
    if (best.fromBullet) {
        ray.m_closestHitFraction = best.fraction;
        ray.m_collisionObject = body;
        ray.m_hitNormalWorld = best.normal;
        ray.m_hitPointWorld = best.point;
        ray.child = best.child;
    } else {
        btCollisionWorld::LocalRayResult result(body, nullptr, best.normal, best.fraction);
        ray.addSingleResult(result, true);
    }
    return true;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t mask,
                           RayHit& hit, QueryTriggers triggers) const {
    float length = glm::length(direction);
    if (!(length > 0) || !Finite(origin) || !Finite(direction) || !(maxDistance > 0) || mask == 0)
        return false;
    float distance = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * distance);
    MaskedClosestRay ray(from, to, mask, triggers);
    if (closedForms_) {
        const RayProbe probe(from, to);
        if (!gridRays_ || !CastGrid(ray, probe))
            CastRay(ray, probe);
    } else
        impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    const btCollisionObject* o = ray.m_collisionObject;
    uint32_t slot = static_cast<uint32_t>(o->getUserIndex());
    const Body& b = *slots_[slot];
    int child = b.compound ? std::clamp(ray.child, 0, static_cast<int>(b.shapes.size()) - 1) : 0;
    hit.shape = ShapeRef{IdOfSlot(slot), child, b.desc.userData, b.shapes[child].userData};
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = ToGlm(ray.m_hitNormalWorld.normalized());
    hit.distance = ray.m_closestHitFraction * distance;
    return true;
}

int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t mask, std::vector<ShapeRef>& out,
                                QueryTriggers triggers) const {
    out.clear();
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(center) || mask == 0)
        return 0;
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap overlap(&impl_->queryObject, radius, mask, triggers, &out);
    if (CountOnLayers(mask) <= kDirectQueryBodies)
        OverlapListed(mask, overlap);
    else if (closedForms_)
        OverlapTree(overlap);
    else
        impl_->world.contactTest(&impl_->queryObject, overlap);
    for (ShapeRef& s : out) {
        uint32_t slot = s.body.index - 1;
        const Body& b = *slots_[slot];
        s.body = IdOfSlot(slot);
        if (s.shape >= static_cast<int>(b.shapes.size()))
            s.shape = 0;
        s.bodyUserData = b.desc.userData;
        s.shapeUserData = b.shapes[s.shape].userData;
    }
    return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckSphere(glm::vec3 center, float radius, uint32_t mask, QueryTriggers triggers) const {
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(center) || mask == 0)
        return false;
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap overlap(&impl_->queryObject, radius, mask, triggers, nullptr);
    if (CountOnLayers(mask) <= kDirectQueryBodies)
        OverlapListed(mask, overlap);
    else if (closedForms_)
        OverlapTree(overlap);
    else
        impl_->world.contactTest(&impl_->queryObject, overlap);
    return overlap.found;
}

}  // namespace platform
