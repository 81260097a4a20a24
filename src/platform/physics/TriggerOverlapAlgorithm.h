// Bullet's narrow phase for a trigger and a convex shape. A trigger only needs to know whether
// the two overlap, so this runs the distance search alone and never the penetration-depth
// search, which is what a shape deep inside a zone costs most (a crowd standing in the home
// zone). Used for the shape pairs that Bullet has no cheap test for; everything else goes to
// Bullet's own algorithms.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace platform {

class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                            const btCollisionObjectWrapper* b);
    ~TriggerOverlapAlgorithm() override;

    /// Leaves one contact point with a negative distance while the two overlap, none otherwise;
    /// its normal and depth are rough, as nothing responds to a trigger's contacts.
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Makes this algorithm for a pair with a trigger in it and hands other pairs to fallback.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* fallback) : fallback(fallback) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
        btCollisionAlgorithmCreateFunc* fallback;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace platform
