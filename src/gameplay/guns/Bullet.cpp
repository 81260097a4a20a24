#include "gameplay/guns/Bullet.h"

#include "gameplay/level/Entity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

using platform::Vector3;

void Bullet::Awake() {
    trail = gameObject()->GetComponentInChildren<platform::TrailRenderer>(true);
    physics = &platform::PhysicsSystem::Of(world());
}

void Bullet::Fire(Vector3 startPoint, Vector3 direction, float lifeSeconds) {
    lastPos = currentPos = startPoint;
    lifeLeft = lifeSeconds;
    transform()->SetPosition(startPoint);
    if (platform::SqrMagnitude(direction) > 0)
        transform()->SetForward(direction);
    gameObject()->SetActive(true);
}

void Bullet::Update() {
    const float dt = world().time().deltaTime();
    platform::Transform* t = transform();
    t->Translate(t->forward() * (speed * dt));
    currentPos = t->position();
    const Vector3 step = currentPos - lastPos;
    const float length = platform::Magnitude(step);
    if (length > 0) {
        if (auto hit = physics->Raycast(lastPos, step, length, static_cast<uint32_t>(~ignoreMask))) {
            OnHit(*hit);
            return;
        }
    }
    lastPos = currentPos;
    lifeLeft -= dt;
    if (lifeLeft <= 0)
        Recycle();
}

void Bullet::OnHit(const platform::RaycastHit& hit) {
    transform()->SetPosition(hit.point);
    Recycle();
    // Entities with colliders on child objects are struck through those children too. A body's
    // object (an enemy's) remembers the entity it was last asked for; a wall has none to remember,
    // and there the entity test by class is cheaper than the lookup's casts. Both find the same.
    if (hit.transform) {
        const platform::GameObject& struck = *hit.transform->gameObject();
        if (Entity* e = hit.rigidbody ? struck.GetComponentInParent<Entity>() : Entity::InParent(struck))
            e->Hit(attack);
    }
}

void Bullet::Recycle() {
    if (!gameObject()->activeSelf())
        return;
    if (platform::TrailRenderer* tr = trail.Get())
        tr->Clear();
    lifeLeft = 0;
    if (pool)
        pool->Recycle(platform::Handle<Bullet>(this));
    gameObject()->SetActive(false);
}
