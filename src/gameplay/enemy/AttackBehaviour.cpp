#include "gameplay/enemy/AttackBehaviour.h"

#include <algorithm>

#include "gameplay/level/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Fields.h"
#include "timing/TimerExtensions.h"

using platform::Vector3;

namespace {
constexpr float kCycleSeconds = 2.0f;    // an attack cycle's cool-down
constexpr float kWideSeconds = 1.0f;     // how long the search stays widened after a cycle
constexpr std::size_t kHitCapacity = 8;  // colliders a blow's query holds without growing
// Leeway of the clear-of-the-ball test, metres: far beyond float rounding and the physics
// engine's contact tolerance, so that only spheres plainly apart are answered without asking.
constexpr float kClearance = 0.05f;

// How much a transform and its ancestors can lengthen a local offset: the product of their
// largest scale factors (a turn lengthens nothing).
float Stretch(const platform::Transform* t) {
    float stretch = 1;
    for (; t; t = t->parent()) {
        const Vector3 s = glm::abs(t->localScale());
        stretch *= std::max({s.x, s.y, s.z});
    }
    return stretch;
}
}  // namespace

void AttackBehaviour::Awake() {
    hits_.reserve(kHitCapacity);
    physics_ = &platform::PhysicsSystem::Of(world());
    // Both timers are made now and restarted from then on: the first attack in play allocates
    // nothing.
    cycle_ = Utility::MakeTimer(*this, kCycleSeconds,
                                Utility::Timer::CompleteCallback::Bind(this, &AttackBehaviour::ResetAttack));
    narrow_ = Utility::MakeTimer(
        *this, kWideSeconds, Utility::Timer::CompleteCallback::Bind(this, &AttackBehaviour::NarrowSearch));
}

platform::Vector3 AttackBehaviour::WorldAttackPoint() const {
    return transform()->TransformPoint(attackPoint);
}

bool AttackBehaviour::Search() {
    return physics_->CheckSphere(WorldAttackPoint(), attackRadius * searchRate, static_cast<uint32_t>(mask));
}

bool AttackBehaviour::Search(const BodyBall& bodiesOnMask) {
    if (bodiesOnMask.mask != static_cast<uint32_t>(mask))
        return Search();
    // The sphere's centre lies within |attackPoint| x stretch of this object's position; a
    // sphere that far and its radius short of the ball meets no shape in it, so the query
    // would find nothing. This skips the object's world matrix as well as the query.
    // Compared squared, without a root: where rounding tips the test either way, the sphere
    // is still that far clear, so the query would find nothing too.
    const platform::Transform* t = transform();
    const float reach = attackRadius * searchRate + glm::length(attackPoint) * Stretch(t);
    const Vector3 gap = t->position() - bodiesOnMask.center;
    const float apart = bodiesOnMask.radius + reach + kClearance;
    if (glm::dot(gap, gap) > apart * apart)
        return false;
    return Search();
}

platform::Transform* AttackBehaviour::Search(float radius, int searchMask) {
    physics_->OverlapSphere(WorldAttackPoint(), radius, static_cast<uint32_t>(searchMask), hits_);
    const Vector3 own = transform()->position();
    platform::Transform* best = nullptr;
    float bestDistance = 0;
    for (platform::Collider* c : hits_) {
        float d = glm::distance(c->transform()->position(), own);
        if (!best || d < bestDistance) {
            best = c->transform();
            bestDistance = d;
        }
    }
    return best;
}

bool AttackBehaviour::PrepareAttack() {
    if (attacking_)
        return false;
    // The cycle's timer is restarted: an enemy at the character attacks all along.
    if (cycle_)
        cycle_->Restart();
    else
        cycle_ =
            Utility::StartTimer(*this, kCycleSeconds,
                                Utility::Timer::CompleteCallback::Bind(this, &AttackBehaviour::ResetAttack));
    attacking_ = true;
    return true;
}

bool AttackBehaviour::Attack() {
    if (physics_->OverlapSphere(WorldAttackPoint(), attackRadius, static_cast<uint32_t>(mask), hits_) == 0)
        return false;
    Entity* entity = hits_.front()->GetComponentInParent<Entity>();
    if (!entity)
        return false;
    entity->Hit(attack);
    return true;
}

void AttackBehaviour::ResetAttack() {
    attacking_ = false;
    searchRate += 0.1f;
    // Each widening is narrowed once: a widening still running (ResetAttack called again within
    // the second) gets a timer of its own.
    if (narrow_ && narrow_->IsDone())
        narrow_->Restart();
    else
        narrow_ =
            Utility::StartTimer(*this, kWideSeconds,
                                Utility::Timer::CompleteCallback::Bind(this, &AttackBehaviour::NarrowSearch));
}

void AttackBehaviour::NarrowSearch() {
    searchRate -= 0.1f;
}

void AttackBehaviour::EditableFields(AttackBehaviour& c, platform::FieldVisitor& v) {
    using platform::Field;
    platform::LayerMaskField(v, "mask", c.mask);
    Field(v, "attack", c.attack);
    Field(v, "attackPoint", c.attackPoint);
    Field(v, "attackRadius", c.attackRadius);
    Field(v, "searchRate", c.searchRate);
}
