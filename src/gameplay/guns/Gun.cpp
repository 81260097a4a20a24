/*
 * Fire passes through Prepare, which enforces the interval, then takes a bullet from the pool and
 * launches it from the fire point. Create is bound to the pool as its source of new bullets and
 * hands each one the pool to return to. Awake must have run first, since without a pool Fire
 * launches nothing.
 */
#include "gameplay/guns/Gun.h"

#include "foundation/PoolManager.h"
#include "platform/core/World.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Instantiate.h"

using platform::Handle;

void Gun::EditableFields(Gun& g, platform::FieldVisitor& v) {
    platform::Field(v, "firePoint", g.firePoint);
    platform::Field(v, "fireFx", g.fireFx);
    platform::Field(v, "attackRange", g.attackRange);
    platform::Field(v, "attackInterval", g.attackInterval);
    platform::LayerMaskField(v, "targetMask", g.targetMask);
    platform::Field(v, "bulletSource", g.bulletSource);
    platform::Field(v, "bulletAttack", g.bulletAttack);
    platform::Field(v, "bulletSpeed", g.bulletSpeed);
    platform::Field(v, "recycle", g.recycle);
    platform::LayerMaskField(v, "ignoreMask", g.ignoreMask);
}

void Gun::Awake() {
    bulletPool = &Utility::PoolManager::CreatePool<Handle<Bullet>>(
        kBulletPool, Bullet::BulletPool::CreateFunction::Bind(this, &Gun::Create));
}

// The pool is looked up by name again, so nothing is done when the manager no longer has one.
void Gun::OnDestroy() {
    Bullet::BulletPool* pool = Utility::PoolManager::TryGetPool<Handle<Bullet>>(kBulletPool);
    if (!pool)
        return;
    pool->ClearAll();
    // The pool outlives this gun: it must not keep calling a destroyed gun.
    if (pool->CreateFunc == Bullet::BulletPool::CreateFunction::Bind(this, &Gun::Create))
        pool->CreateFunc = {};
}

void Gun::Update() {
    if (!waiting)
        return;
    // Time past the end is dropped, not credited to the next shot: with an interval of 0.5 and
    // frames of 0.2 s the wait runs 0.3, 0.1, -0.1 and ends after 0.6 s.
    waitLeft -= world().time().deltaTime();
    if (waitLeft <= 0)
        waiting = false;
}

bool Gun::Prepare() {
    if (waiting)
        return false;
    waiting = true;
    waitLeft = attackInterval;
    return true;
}

Handle<Bullet> Gun::Create() {
    platform::GameObject* go = nullptr;
    if (bulletSource)
        go = platform::Instantiate(world(), *bulletSource, nullptr);
    Bullet* bullet = go ? go->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
        // Logged once per gun; otherwise a broken model would repeat the message at every attempt
        // to fire.
        if (!reportedBrokenModel)
            world().console().LogError(
                "[Brelka] Gun \"" + name() + "\": the bullet model " +
                (bulletSource ? "\"" + bulletSource->path() + "\" has no Bullet" : "is missing"));
        reportedBrokenModel = true;
        if (go)
            world().Destroy(go);
        return {};
    }
    // Fire does not set these again, so a reused bullet keeps the values it was made with.
    bullet->attack = bulletAttack;
    bullet->speed = bulletSpeed;
    bullet->ignoreMask = ignoreMask;
    bullet->SetPool(bulletPool);
    return bullet;
}

void Gun::Fire() {
    if (!Prepare() || !bulletPool)
        return;
    Handle<Bullet> bullet = bulletPool->Get();
    // Empty when Create found no usable model. Prepare has already started the interval, so the
    // next attempt waits its full length.
    if (!bullet) {
        bulletPool->Clear(bullet);
        return;
    }
    // Without a fire point the gun's own position and forward axis serve.
    platform::Transform* from = firePoint ? firePoint.Get() : transform();
    bullet->Fire(from->position(), from->forward(), recycle);
    if (platform::ParticleSystem* fx = fireFx.Get())
        fx->Play();
}
