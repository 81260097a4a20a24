// A pooled shot: flies straight along its forward axis, tests the stretch it covered each frame
// with a ray, damages the entity it strikes first and goes back to the "Bullet" pool on its
// first hit or when its life runs out.
#pragma once

#include "foundation/Pool.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/TrailRenderer.h"

class Bullet : public platform::Component {
public:
    using BulletPool = Utility::Pool<platform::Handle<Bullet>>;

    /// The first trail in the children, taken on creation.
    platform::Handle<platform::TrailRenderer> trail;
    int ignoreMask = 0;  ///< layers the bullet passes through
    float attack = 0;    ///< damage dealt on a hit
    float speed = 0;     ///< metres per second

    /// Places the bullet at startPoint facing direction, shows it, and gives it lifeSeconds of
    /// flight before it returns to its pool.
    void Fire(platform::Vector3 startPoint, platform::Vector3 direction, float lifeSeconds = 5);
    /// Back to the pool and hidden; a hidden bullet is left alone (recycled once).
    void Recycle();
    /// Moves to the hit point, recycles, then damages the entity struck (if any).
    void OnHit(const platform::RaycastHit& hit);

    /// The pool it returns to (set by the gun that made it).
    void SetPool(BulletPool* pool) { this->pool = pool; }
    /// Seconds of flight left.
    float LifeLeft() const { return lifeLeft; }

    void Awake() override;
    void Update() override;

private:
    platform::Vector3 lastPos{0};
    platform::Vector3 currentPos{0};
    // Counted here instead of a timer per shot, so that firing allocates nothing.
    float lifeLeft = 0;
    BulletPool* pool = nullptr;
    platform::PhysicsSystem* physics = nullptr;  // this world's, found on creation
};
