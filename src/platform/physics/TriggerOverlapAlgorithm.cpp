#include "platform/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace platform {

namespace {
bool IsTrigger(const btCollisionObjectWrapper* w) {
    return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The cores of a sphere and a capsule are a point and a segment: their nearest points in
// closed form, as the general search would find them. Witnesses on a's and b's cores.
void NearestCorePoints(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                       const btTransform& tb, btVector3& onA, btVector3& onB) {
    auto nearestOnCapsule = [](const btCapsuleShape* capsule, const btTransform& t, const btVector3& p) {
        btVector3 axis(0, 0, 0);
        axis[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btVector3 from = t * -axis, to = t * axis;
        const btVector3 along = to - from;
        const btScalar length2 = along.length2();
        const btScalar u =
            length2 > 0 ? btClamped((p - from).dot(along) / length2, btScalar(0), btScalar(1)) : 0;
        return from + along * u;
    };
    if (a->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        onA = ta.getOrigin();
        onB = nearestOnCapsule(static_cast<const btCapsuleShape*>(b), tb, onA);
    } else {
        onB = tb.getOrigin();
        onA = nearestOnCapsule(static_cast<const btCapsuleShape*>(a), ta, onB);
    }
}
// A box's core and a capsule's core (a segment), in the box's frame: bounds on the distance
// between them that decide most pairs without the general search. Returns +1 when they are
// surely further apart than reach, -1 when surely nearer, 0 when only the search can tell.
int BoxCapsuleVerdict(const btBoxShape* box, const btTransform& tBox, const btCapsuleShape* capsule,
                      const btTransform& tCapsule, btScalar reach, btScalar& nearer) {
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btTransform toBox = tBox.inverseTimes(tCapsule);
    const btVector3 p0 = toBox * -axis, p1 = toBox * axis;
    const btVector3 h = box->getHalfExtentsWithoutMargin();
    // Separated along one of the box's axes: at least that far apart.
    btScalar apart = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = btMin(p0[i], p1[i]), hi = btMax(p0[i], p1[i]);
        apart = btMax(apart, btMax(lo - h[i], -h[i] - hi));
    }
    if (apart >= reach)
        return 1;
    // Some point of the segment this near the box: at most that far apart.
    auto toCore = [&h](const btVector3& p) {
        btVector3 d;
        for (int i = 0; i < 3; ++i)
            d[i] = btMax(btFabs(p[i]) - h[i], btScalar(0));
        return d.length();
    };
    const btVector3 along = p1 - p0;
    const btScalar length2 = along.length2();
    const btScalar u = length2 > 0 ? btClamped(-p0.dot(along) / length2, btScalar(0), btScalar(1)) : 0;
    nearer = btMin(btMin(toCore(p0), toCore(p1)), toCore(p0 + along * u));
    return nearer < reach ? -1 : 0;
}
}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (manifold_)
        m_dispatcher->releaseManifold(manifold_);
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_)
        manifolds.push_back(manifold_);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    if (!manifold_)
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    // Only this step's overlap counts; nothing is carried over from the last one.
    manifold_->clearManifold();

    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero())
        guess = btVector3(1, 0, 0);
    // The search measures the shapes' cores; each shape's margin lies round its core.
    btGjkEpaSolver2::sResults r;
    btScalar gap;
    btVector3 normal(0, 1, 0), onB = tb.getOrigin();
    const int kinds[2] = {sa->getShapeType(), sb->getShapeType()};
    if ((kinds[0] == SPHERE_SHAPE_PROXYTYPE && kinds[1] == CAPSULE_SHAPE_PROXYTYPE) ||
        (kinds[0] == CAPSULE_SHAPE_PROXYTYPE && kinds[1] == SPHERE_SHAPE_PROXYTYPE)) {
        btVector3 coreA, coreB;
        NearestCorePoints(sa, ta, sb, tb, coreA, coreB);
        const btScalar distance = (coreA - coreB).length();
        if (distance > SIMD_EPSILON) {
            gap = distance - sa->getMargin() - sb->getMargin();
            normal = (coreA - coreB) / distance;
            onB = coreB + normal * sb->getMargin();
        } else {
            gap = -(sa->getMargin() + sb->getMargin());  // the cores meet
        }
    } else if (const bool boxFirst = kinds[0] == BOX_SHAPE_PROXYTYPE && kinds[1] == CAPSULE_SHAPE_PROXYTYPE;
               boxFirst || (kinds[0] == CAPSULE_SHAPE_PROXYTYPE && kinds[1] == BOX_SHAPE_PROXYTYPE)) {
        const btScalar reach = sa->getMargin() + sb->getMargin();
        btScalar nearer = 0;
        const int verdict =
            boxFirst ? BoxCapsuleVerdict(static_cast<const btBoxShape*>(sa), ta,
                                         static_cast<const btCapsuleShape*>(sb), tb, reach, nearer)
                     : BoxCapsuleVerdict(static_cast<const btBoxShape*>(sb), tb,
                                         static_cast<const btCapsuleShape*>(sa), ta, reach, nearer);
        if (verdict > 0)
            return;
        if (verdict < 0) {
            // Only the overlap and its depth's sign are read from a trigger's contact.
            result->addContactPoint(normal, onB, nearer - reach);
            return;
        }
        if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, r)) {
            if (r.status != btGjkEpaSolver2::sResults::Penetrating)
                return;
            result->addContactPoint(normal, onB, -reach);
            return;
        }
        gap = r.distance - reach;
        if (r.distance > SIMD_EPSILON)
            normal = (r.witnesses[0] - r.witnesses[1]) / r.distance;
        onB = r.witnesses[1] + normal * sb->getMargin();
    } else if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, r)) {
        gap = r.distance - sa->getMargin() - sb->getMargin();
        if (r.distance > SIMD_EPSILON)
            normal = (r.witnesses[0] - r.witnesses[1]) / r.distance;
        onB = r.witnesses[1] + normal * sb->getMargin();
    } else if (r.status == btGjkEpaSolver2::sResults::Penetrating) {
        gap = -(sa->getMargin() + sb->getMargin());  // the cores meet: deeper than this
    } else {
        return;  // the search gave up: at most touching
    }
    if (gap < 0)
        result->addContactPoint(normal, onB, gap);
}

btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    if (!IsTrigger(a) && !IsTrigger(b))
        return fallback->CreateCollisionAlgorithm(ci, a, b);
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(ci, a, b);
}

}  // namespace platform
