#include "gameplay/character/Character.h"

#include "foundation/VectorExt.h"
#include "gameplay/zones/Obstacle.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using platform::Vector2;
using platform::Vector3;

namespace {

bool IsObstacle(const platform::Collider& c) {
    return c.GetComponentInParent<Obstacle>() != nullptr;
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
