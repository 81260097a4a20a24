// An enemy: walks the navigation mesh toward the character, stops and strikes it in melee,
// flashes when hit, and when its health runs out pays its coins, plays a death animation,
// fades and dissolves away, and goes back to the "Enemy" pool. It does not think by itself:
// the enemy waves call Think on every active enemy every fourth frame.
#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/enemy/EnemyValue.h"
#include "gameplay/level/BodyBall.h"
#include "gameplay/level/Entity.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/render/Material.h"

namespace platform {
class FieldVisitor;
class Collider;
class NavMeshAgent;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Utility {
class Timer;
}

class AttackBehaviour;
class EnemyAnimator;

class Enemy : public Entity {
public:
    /// The editable fields of documents.
    static void EditableFields(Enemy& c, platform::FieldVisitor& v);

    /// Coins paid to the character at death.
    int worth = 10;
    /// Seconds of the colour fade at death.
    float matChangeDelay = 1;
    /// Seconds of the dissolve after the fade.
    float matChangeDuration = 2;
    /// Shown for 0.05 s after a hit.
    platform::MaterialPtr mat_Hit;
    /// Dissolve material ("_MainColor", "_Threshold" 0 whole .. 1 gone); replaced on creation by
    /// a private copy so each enemy animates its own.
    platform::MaterialPtr mat_Death;

    /// The enemy's own navigation agent.
    platform::NavMeshAgent* Agent() const;
    /// Where the enemy walks (the character's transform, from the first frame on).
    platform::Transform* Target() const;
    /// The renderer whose material the effects swap (first in the hierarchy).
    platform::Renderer* renderer() const;
    /// The enemy's own collider (same scene object); off while it dies.
    platform::Collider* collider() const;
    /// Whether that collider is the only shape of its physics body and the enemy's only
    /// collider: the body then stands for the enemy alone in the physics world.
    bool OwnsItsBody() const { return ownsItsBody_; }
    /// The enemy's normal look: the renderer's material on creation.
    const platform::MaterialPtr& DefaultMaterial() const { return mat_Defalut; }

    /// Places and revives the enemy at a world position, dissolving it in over one second.
    /// False when no navigation mesh lies near the position (the enemy is revived where its
    /// agent last stood).
    bool OnSpawn(platform::Vector3 position);
    /// One decision step: walk toward the target, or stop and attack it when in reach. A ball
    /// around every solid shape on the attack's layers (see BodyBall) saves the reach query
    /// when the enemy is plainly far from it; the decision is the same.
    void Think(const BodyBall* bodiesOnAttackLayers = nullptr);
    /// The layers the enemy's attack strikes (0 without an AttackBehaviour).
    uint32_t AttackLayers() const;
    /// Whether the enemy cannot reach its target: recomputes the path first while the agent is
    /// enabled; a disabled agent keeps the status of the last path computed.
    bool PathFail();
    /// Maximum health, agent speed, attack and body mass.
    EnemyValue GetValue() const;
    /// Sets the maximum health (not below 0), speed, attack and mass, then refills the health.
    void SetValue(float health, float speed, float attack, float mass);

    void Start() override;

protected:
    void OnInit() override;
    void OnHit() override;
    void OnBreak() override;

private:
    void MaterialChange();
    void DissolveIn(float elapsed);
    void DissolveInDone();
    void FlashDone();
    void Fade(float elapsed);
    void FadeDone();
    void DissolveOut(float elapsed);
    void Recycle();
    bool OnGamePlaying(const class IEvent& evt);

    platform::Handle<platform::NavMeshAgent> agent_;
    platform::Handle<platform::Rigidbody> body_;
    platform::Handle<EnemyAnimator> anim_;
    platform::Handle<platform::Collider> collider_;
    platform::Handle<platform::Renderer> renderer_;
    platform::Handle<AttackBehaviour> attackBehaviour_;
    platform::Handle<platform::Transform> target_;
    // What the think reads through the handles above, as they answered when no destruction had
    // begun since partsSeen_ (platform::DestroyMarks()): until one does, each part found alive
    // still is, and the think need not ask the handles again. Any other count: ask them.
    struct ThinkParts {
        AttackBehaviour* attack = nullptr;
        platform::NavMeshAgent* agent = nullptr;
        EnemyAnimator* anim = nullptr;
        platform::Transform* target = nullptr;
    };
    ThinkParts parts_;
    std::uint64_t partsSeen_ = ~std::uint64_t{0};  // a count no destruction reaches: not yet seen
    bool ownsItsBody_ = false;
    platform::NavMeshPath path_;
    platform::MaterialPtr mat_Defalut;
    platform::Color color_Defalut{1};
    platform::Color color_Death{0};
    std::shared_ptr<Utility::Timer> dissolveIn_;  // killed by a death, so the fade owns the material
    std::shared_ptr<Utility::Timer> flash_;       // the hit flash, restarted by every hit
};
