// One gun model: fires at most once per attack interval, taking bullets from the shared
// "Bullet" pool and sending them from its fire point along the fire point's forward axis.
#pragma once

#include <memory>

#include "gameplay/guns/Bullet.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"

namespace platform {
class FieldVisitor;
}

class Gun : public platform::Component {
public:
    /// Name of the pool every gun's bullets share.
    static constexpr const char* kBulletPool = "Bullet";

    platform::Handle<platform::Transform> firePoint;    ///< bullets start here, along its forward
    platform::Handle<platform::ParticleSystem> fireFx;  ///< muzzle flash, optional
    float attackRange = 10;       ///< metres: target search radius and line-of-sight length
    float attackInterval = 0.5f;  ///< seconds between two shots
    int targetMask = 0;           ///< layers searched for targets
    std::shared_ptr<platform::Prefab> bulletSource;  ///< the bullet model
    float bulletAttack = 1;                          ///< damage of this gun's bullets
    float bulletSpeed = 20;                          ///< metres per second
    float recycle = 5;                               ///< seconds a bullet flies before it returns to the pool
    int ignoreMask = 0;                              ///< layers that sight rays and bullets pass through

    /// Fires when the interval since the last shot has passed; else nothing.
    void Fire();
    /// Starts the interval and answers true, unless it is still running (false).
    bool Prepare();
    /// A new bullet from bulletSource at the scene root with this gun's attack, speed and
    /// ignore mask (the pool's creation function). Absent when the model is missing or broken.
    platform::Handle<Bullet> Create();
    /// The interval since the last shot is still running.
    bool Waiting() const { return waiting; }

    static void EditableFields(Gun& g, platform::FieldVisitor& v);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool waiting = false;
    // Seconds left of the interval, counted here instead of a timer per shot so that firing
    // allocates nothing. Counted while the gun is hidden too.
    float waitLeft = 0;
    Bullet::BulletPool* bulletPool = nullptr;
    bool reportedBrokenModel = false;
};
