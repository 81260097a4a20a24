#include "gameplay/character/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/VectorExt.h"
#include "gameplay/zones/Obstacle.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

using platform::Vector2;
using platform::Vector3;

namespace {

bool IsObstacle(const platform::Collider& c) {
    return c.GetComponentInParent<Obstacle>() != nullptr;
}

// Solid colliders on the object and below it, active or not.
int SolidColliders(const platform::Transform& t) {
    int n = 0;
    for (const auto& c : t.gameObject()->components())
        if (const auto* collider = dynamic_cast<const platform::Collider*>(c.get());
            collider && !collider->IsDestroyPending() && !collider->isTrigger())
            ++n;
    for (const platform::Transform* child : t.children())
        n += SolidColliders(*child);
    return n;
}

// How far a shape reaches from its own centre, whatever its turn.
float Extent(const platform::ShapeDesc& s) {
    switch (s.type) {
        case platform::ShapeType::Sphere:
            return s.radius;
        case platform::ShapeType::Capsule:
            return std::max(s.radius, s.height * 0.5f);
        case platform::ShapeType::Box:
            return platform::Magnitude(s.size) * 0.5f;
    }
    return std::numeric_limits<float>::infinity();
}

}  // namespace

void Character::EditableFields(Character& c, platform::FieldVisitor& v) {
    Entity::EditableFields(c, v);
}

void Character::OnInit() {
    movement = gameObject()->GetComponent<RigidbodyMovement>();
    anim = gameObject()->GetComponentInChildren<CharacterAnimator>();
    gunSystem = gameObject()->GetComponent<::GunSystem>();
    coinManager = std::make_unique<::CoinManager>();
    physics_ = &platform::PhysicsSystem::Of(world());
    // A body made of one solid collider on the body's own object (trigger colliders have
    // bodies of their own, which the layer count below sees).
    const int solids = SolidColliders(*transform());
    platform::Rigidbody* rb = gameObject()->GetComponent<platform::Rigidbody>();
    platform::Collider* own = gameObject()->GetComponent<platform::Collider>();
    if (rb && own && !own->isTrigger() && solids == 1) {
        body_ = rb;
        solid_ = own;
    }
}

bool Character::SoleBodyOn(uint32_t mask, BodyBall& ball) const {
    platform::Rigidbody* rb = body_.Get();
    platform::Collider* c = solid_.Get();
    // The collider must sit in the rigid body's own body, and that body on the layers asked
    // about: then a count of one body there is this body alone.
    if (!rb || !c || c->isTrigger() || c->attachedRigidbody() != rb || !rb->isActiveAndEnabled() ||
        !(mask & (1u << static_cast<unsigned>(gameObject()->layer()))) ||
        physics_->world().CountOnLayers(mask) != 1)
        return false;
    const platform::ShapeDesc shape = c->Shape(transform()->lossyScale());
    ball.mask = mask;
    ball.center = rb->position();
    ball.radius = platform::Magnitude(shape.center) + Extent(shape);
    return std::isfinite(ball.radius);
}

InputTouch* Character::Stick() {
    if (InputTouch* s = stick.Get())
        return s;
    stick = InputTouch::Instance();
    return stick.Get();
}

void Character::Think() {
    if (health <= 0)
        return;
    InputTouch* s = Stick();
    RigidbodyMovement* move = movement.Get();
    CharacterAnimator* animator = anim.Get();
    ::GunSystem* guns = gunSystem.Get();

    const Vector2 dir = s ? s->Direction() : Vector2(0);
    Vector3 input(0);
    if (s && s->Clicking()) {
        input = platform::Normalized(Vector3(dir.x, 0, dir.y));
        if (s->radius > 0)
            input *= platform::Magnitude(dir) / s->radius;
    }
    if (move)
        move->Input(input);

    platform::Transform* target = guns ? guns->Search() : nullptr;
    hasTarget = target != nullptr;
    if (animator)
        animator->Shot(hasTarget);

    if (hasTarget) {
        if (animator)
            animator->Motion(BK::VectorExt::Rotate(dir, transform()->eulerAngles().y * -0.017453292f));
        const Vector3 at = target->position();
        if (move && move->LookAt(at)) {
            if (Gun* gun = guns->GetGun()) {
                platform::Transform* g = gun->transform();
                g->LookAt(BK::VectorExt::SetY(at, g->position().y));
                gun->Fire();
            }
        }
        return;
    }
    if (guns)
        guns->ResetGun();
    if (move)
        move->Rotate();
    if (animator)
        animator->Motion(Vector2(0, move ? move->NormalizeSpeed() : 0));
}

void Character::OnTriggerStay(platform::Collider* other) {
    if (!other || !IsObstacle(*other))
        return;
    InputTouch* s = Stick();
    const bool push = !hasTarget && s && s->Clicking();
    if (CharacterAnimator* a = anim.Get())
        a->Push(push);
    if (::GunSystem* g = gunSystem.Get())
        g->SetGunState(!push);
}

void Character::OnTriggerExit(platform::Collider* other) {
    if (!other || !IsObstacle(*other))
        return;
    if (CharacterAnimator* a = anim.Get())
        a->Push(false);
    if (::GunSystem* g = gunSystem.Get())
        g->SetGunState(true);
}

void Character::OnBreak() {
    if (CharacterAnimator* a = anim.Get())
        a->Death();
    // Enemies find their target by layer mask; the default layer takes the character out.
    gameObject()->SetLayer(0);
    if (auto* c = gameObject()->GetComponent<platform::Collider>())
        c->SetEnabled(false);
}
