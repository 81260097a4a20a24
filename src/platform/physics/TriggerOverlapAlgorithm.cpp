#include "platform/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace platform {

namespace {
bool IsTrigger(const btCollisionObjectWrapper* w) {
    return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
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
