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

// A sphere or a capsule as what it is: a segment (a point for a sphere) rounded by a radius.
struct RoundedSegment {
    btVector3 p0, p1;
    btScalar radius = 0;
};

bool AsRoundedSegment(const btCollisionShape* shape, const btTransform& t, RoundedSegment& out) {
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            out.p0 = out.p1 = t.getOrigin();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const btVector3 axis = t.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
            out.radius = capsule->getRadius();
            out.p0 = t.getOrigin() - axis;
            out.p1 = t.getOrigin() + axis;
            return true;
        }
        default:
            return false;
    }
}

btVector3 ClosestOnSegment(const btVector3& p0, const btVector3& p1, const btVector3& point) {
    const btVector3 d = p1 - p0;
    const btScalar length2 = d.length2();
    if (length2 <= SIMD_EPSILON)
        return p0;
    return p0 + d * btClamped((point - p0).dot(d) / length2, btScalar(0), btScalar(1));
}

btVector3 ClampToBox(const btVector3& point, const btVector3& half) {
    return btVector3(btClamped(point.x(), -half.x(), half.x()), btClamped(point.y(), -half.y(), half.y()),
                     btClamped(point.z(), -half.z(), half.z()));
}

// The nearest points of a segment and a box, in the box's frame. The distance from a point
// moving along a segment to a convex box is a convex function of where it is on the segment, so
// a ternary search finds its least (to well under a micrometre on a zone-sized box).
void SegmentNearBox(const btVector3& q0, const btVector3& q1, const btVector3& half, btVector3& onSegment,
                    btVector3& onBox) {
    auto gap2 = [&](btScalar t) {
        const btVector3 q = q0.lerp(q1, t);
        return (q - ClampToBox(q, half)).length2();
    };
    btScalar lo = 0, hi = 1;
    for (int i = 0; i < 40 && hi - lo > btScalar(1e-7); ++i) {
        const btScalar m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (gap2(m1) <= gap2(m2))
            hi = m2;
        else
            lo = m1;
    }
    onSegment = q0.lerp(q1, (lo + hi) / 2);
    onBox = ClampToBox(onSegment, half);
}

// The exact overlap of a sphere or capsule with a sphere, capsule or box, without a general
// convex search: the nearest points of A's and B's cores and the gap left by their roundings.
// False when the pair is of other shapes.
bool RoundedOverlap(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                    btVector3& normalOnB, btVector3& pointOnB, btScalar& gap) {
    RoundedSegment sa, sb;
    const bool aRound = AsRoundedSegment(a->getCollisionShape(), a->getWorldTransform(), sa);
    const bool bRound = AsRoundedSegment(b->getCollisionShape(), b->getWorldTransform(), sb);
    btVector3 onA, onB;
    btScalar roundA = 0, roundB = 0;
    if (aRound && bRound && (sa.p0 == sa.p1 || sb.p0 == sb.p1)) {
        // A point and a segment (sphere and capsule, or two spheres).
        if (sa.p0 == sa.p1) {
            onA = sa.p0;
            onB = ClosestOnSegment(sb.p0, sb.p1, onA);
        } else {
            onB = sb.p0;
            onA = ClosestOnSegment(sa.p0, sa.p1, onB);
        }
        roundA = sa.radius;
        roundB = sb.radius;
    } else if (aRound != bRound) {
        const btCollisionObjectWrapper* boxWrap = aRound ? b : a;
        if (boxWrap->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
            return false;
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const RoundedSegment& round = aRound ? sa : sb;
        const btTransform& boxToWorld = boxWrap->getWorldTransform();
        const btTransform worldToBox = boxToWorld.inverse();
        btVector3 onSegment, onBox;
        const btVector3 q0 = worldToBox(round.p0), q1 = worldToBox(round.p1);
        const btVector3 half = box->getHalfExtentsWithMargin();
        // Most pairs are decided by cheap bounds: apart along one of the box's axes by more
        // than the radius, or a point of the segment (an end, or the one nearest the box's
        // centre) already within it. Only the pairs in between need the search.
        btScalar apart = 0;
        for (int i = 0; i < 3; ++i)
            apart = btMax(apart, btMax(btMin(q0[i], q1[i]) - half[i], -half[i] - btMax(q0[i], q1[i])));
        if (apart >= round.radius) {
            gap = apart - round.radius;
            return true;
        }
        const btVector3 probes[3] = {q0, q1, ClosestOnSegment(q0, q1, btVector3(0, 0, 0))};
        btScalar nearest2 = BT_LARGE_FLOAT;
        for (const btVector3& q : probes) {
            const btScalar d2 = (q - ClampToBox(q, half)).length2();
            if (d2 < nearest2) {
                nearest2 = d2;
                onSegment = q;
            }
        }
        if (nearest2 < round.radius * round.radius)
            onBox = ClampToBox(onSegment, half);
        else
            SegmentNearBox(q0, q1, half, onSegment, onBox);
        onSegment = boxToWorld(onSegment);
        onBox = boxToWorld(onBox);
        onA = aRound ? onSegment : onBox;
        onB = aRound ? onBox : onSegment;
        (aRound ? roundA : roundB) = round.radius;
    } else {
        return false;
    }
    const btVector3 between = onA - onB;
    const btScalar distance = between.length();
    normalOnB = distance > SIMD_EPSILON ? between / distance : btVector3(0, 1, 0);
    pointOnB = onB + normalOnB * roundB;
    gap = distance - roundA - roundB;
    return true;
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

    btVector3 normal(0, 1, 0), onB;
    btScalar gap;
    if (RoundedOverlap(a, b, normal, onB, gap)) {
        if (gap < 0)
            result->addContactPoint(normal, onB, gap);
        return;
    }
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero())
        guess = btVector3(1, 0, 0);
    // The search measures the shapes' cores; each shape's margin lies round its core.
    btGjkEpaSolver2::sResults r;
    onB = tb.getOrigin();
    if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, r)) {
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
