// An enemy's melee: whether the target is close enough to stop for, the attack cool-down, and
// the blow itself (landed by the attack clip's "OnAttack" event).
#pragma once

#include <memory>
#include <vector>

#include "gameplay/level/BodyBall.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsSystem.h"

namespace Utility {
class Timer;
}

namespace platform {
class FieldVisitor;
class Collider;
class Transform;
}  // namespace platform

class AttackBehaviour : public platform::Component {
public:
    /// The editable fields of documents.
    static void EditableFields(AttackBehaviour& c, platform::FieldVisitor& v);

    /// Layers the enemy stops for and strikes.
    int mask = 0;
    /// Damage of one blow.
    float attack = 5;
    /// Centre of the attack sphere in this component's local space, metres.
    platform::Vector3 attackPoint{0};
    /// Radius of the blow, metres.
    float attackRadius = 1;
    /// Share of attackRadius within which the enemy stops to attack; widened by 0.1 for one
    /// second after each attack cycle.
    float searchRate = 0.7f;

    /// An attack cycle (its 2 s cool-down) is running.
    bool Attacking() const { return attacking_; }
    /// attackPoint in world space.
    platform::Vector3 WorldAttackPoint() const;

    /// Whether a collider in mask overlaps the sphere of attackRadius x searchRate.
    bool Search();
    /// The same answer, given a ball around every solid shape on the layers of mask (see
    /// BodyBall; one for other layers is not used): a sphere that provably stays clear of it
    /// is answered without a query.
    bool Search(const BodyBall& bodiesOnMask);
    /// The collider in mask within radius whose position is nearest this component (the first
    /// found on a tie), as its transform; null when there is none.
    platform::Transform* Search(float radius, int searchMask);
    /// Starts an attack cycle unless one is running; returns whether it started.
    bool PrepareAttack();
    /// Hits the entity of the first collider in mask within attackRadius; false when there is
    /// no collider or it belongs to no entity.
    bool Attack();
    /// Ends the attack cycle and widens the search for one second.
    void ResetAttack();

    void Awake() override;

private:
    void NarrowSearch();

    bool attacking_ = false;
    platform::PhysicsSystem* physics_ = nullptr;  // this world's, found on creation
    std::vector<platform::Collider*> hits_;       // reused by the sphere queries
    std::shared_ptr<Utility::Timer> cycle_;       // the attack cycle, restarted by each PrepareAttack
    std::shared_ptr<Utility::Timer> narrow_;      // ends the last widening of the search (done when none)
};
