/*
 * Runs an enemy's life from spawn to pool. OnInit gathers the parts, and Start picks the target
 * and offers the enemy to the pool. OnSpawn places it and dissolves it in, and Think then chases
 * or attacks each frame. OnHit flashes the hit material. OnBreak pays the coins and starts a chain
 * of timers, Fade then DissolveOut, that ends in Recycle. The steps share the renderer and this
 * enemy's own mat_Death, so a step that ends late must not overwrite the look of a newer one.
 */
#include "gameplay/enemy/Enemy.h"

#include <algorithm>

#include "diagnostics/Debugger.h"
#include "events/EventManager.h"
#include "foundation/Extension.h"
#include "foundation/PoolManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/AnimationCallback.h"
#include "gameplay/enemy/AttackBehaviour.h"
#include "gameplay/enemy/EnemyAnimator.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/DestroyMarks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "timing/TimerExtensions.h"

using platform::Color;
using platform::Material;
using platform::NavMeshAgent;
using Utility::StartTimer;
using Utility::Timer;

namespace {
const int kBaseColor = Material::PropertyToID("_BaseColor");
const int kMainColor = Material::PropertyToID("_MainColor");
const int kThreshold = Material::PropertyToID("_Threshold");
constexpr float kFlashSeconds = 0.05f;
constexpr float kDissolveInSeconds = 1.0f;
}  // namespace

NavMeshAgent* Enemy::Agent() const {
    return agent_.Get();
}

platform::Transform* Enemy::Target() const {
    return target_.Get();
}

platform::Renderer* Enemy::renderer() const {
    return renderer_.Get();
}

platform::Collider* Enemy::collider() const {
    return collider_.Get();
}

void Enemy::OnInit() {
    platform::GameObject* go = gameObject();
    agent_ = go->GetComponent<NavMeshAgent>();
    body_ = go->GetComponent<platform::Rigidbody>();
    collider_ = go->GetComponent<platform::Collider>();
    attackBehaviour_ = go->GetComponent<AttackBehaviour>();
    anim_ = go->GetComponentInChildren<EnemyAnimator>(true);
    // All bits set means nothing is cached yet: Think refills parts_ when this differs from the
    // DestroyMarks value.
    partsSeen_ = ~std::uint64_t{0};
    renderer_ = go->GetComponentInChildren<platform::Renderer>(true);
    const platform::Rigidbody* carrier = go->GetComponentInParent<platform::Rigidbody>();
    // True only when the enemy's own collider is the sole one on it and its children, and the
    // nearest rigid body at or above it is its own or absent.
    ownsItsBody_ = collider_ && go->GetComponentsInChildren<platform::Collider>(true).size() == 1 &&
                   (!carrier || carrier == body_.Get());

    if (platform::Renderer* r = renderer_.Get())
        mat_Defalut = r->sharedMaterial();
    // A private copy, because colour and threshold are animated on it; on a shared material one
    // death would fade every enemy using it.
    if (mat_Death)
        mat_Death = std::make_shared<Material>(*mat_Death);
    if (mat_Defalut)
        color_Defalut = mat_Defalut->GetColor(kBaseColor);
    if (mat_Death)
        color_Death = mat_Death->GetColor(kMainColor);

    // The effects need all of these; an enemy without them still walks and fights, unseen.
    if (!renderer_ || !mat_Defalut || !mat_Death || !mat_Hit)
        BK::Debugger::LogError("[Brelka] enemy '" + name() +
                               "' lacks a renderer with a material, mat_Hit or mat_Death: it will not flash "
                               "or dissolve");
    if (!agent_ || !attackBehaviour_)
        BK::Debugger::LogError("[Brelka] enemy '" + name() + "' lacks its NavMeshAgent or AttackBehaviour");

    // Made now and restarted by every hit: the first hit in play allocates nothing.
    flash_ = Utility::MakeTimer(*this, kFlashSeconds, Timer::CompleteCallback::Bind(this, &Enemy::FlashDone));

    // Think only starts the attack animation; the blow lands when the clip fires this event. The
    // behaviour is looked up at that moment, not captured.
    if (auto* callback = go->GetComponentInChildren<AnimationCallback>(true))
        callback->Add("OnAttack", [this] {
            if (AttackBehaviour* attack = attackBehaviour_.Get())
                attack->Attack();
        });
}

void Enemy::Start() {
    if (Core* core = Core::Instance())
        if (Character* character = core->Character())
            target_ = character->transform();
    // target_ may have changed without anything being destroyed, so the cache is marked stale by
    // hand.
    partsSeen_ = ~std::uint64_t{0};

    if (auto* pool = Utility::PoolManager::TryGetPool<Enemy*>("Enemy")) {
        // Accepted only when placed by hand: the pool lists the enemies it made itself already.
        if (pool->Add(this, gameObject()->activeInHierarchy())) {
            // A hand-placed enemy spawns where it stands, and its animation is held until
            // Game_Playing.
            OnSpawn(transform()->position());
            if (EnemyAnimator* anim = anim_.Get())
                if (platform::Animator* animator = anim->animator.Get())
                    animator->SetSpeed(0);
        }
    }
    if (EventManager* events = EventManager::Instance())
        events->AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &Enemy::OnGamePlaying),
                            gameObject());
}

bool Enemy::OnGamePlaying(const IEvent&) {
    if (EnemyAnimator* anim = anim_.Get())
        if (platform::Animator* animator = anim->animator.Get())
            animator->SetSpeed(1);
    return true;
}

// Revives the enemy at position, whether it is new or recycled. Returns whether the agent accepted
// the place; without an agent the transform is set directly and the result is true.
bool Enemy::OnSpawn(platform::Vector3 position) {
    ResetHealth();
    bool placed = true;
    if (NavMeshAgent* agent = agent_.Get()) {
        // Dying and attacking both leave the agent disabled, so it is switched on before the warp.
        agent->SetEnabled(true);
        placed = agent->Warp(position);
    } else {
        transform()->SetPosition(position);
    }
    BK::Extension::SetActive(this, true);
    // An inactive enemy's agent only takes the position; now active, it can tell the truth.
    if (NavMeshAgent* agent = agent_.Get(); !placed && agent)
        placed = agent->Warp(position);
    if (EnemyAnimator* anim = anim_.Get())
        anim->Motion();
    // Undoes the switch-off made by OnBreak.
    if (platform::Collider* c = collider_.Get())
        c->SetEnabled(true);

    platform::Renderer* r = renderer_.Get();
    if (!r || !mat_Death)
        return placed;
    r->SetMaterial(mat_Death);
    // An earlier death left color_Death on this material. With the normal colour back, only the
    // threshold hides the enemy: 1 is fully dissolved, 0 is whole.
    mat_Death->SetColor(kMainColor, color_Defalut);
    mat_Death->SetFloat(kThreshold, 1);
    // Kept so that OnBreak can stop it.
    dissolveIn_ =
        StartTimer(*this, kDissolveInSeconds, Timer::CompleteCallback::Bind(this, &Enemy::DissolveInDone),
                   Timer::UpdateCallback::Bind(this, &Enemy::DissolveIn));
    return placed;
}

// The threshold falls as time passes: 0.25 s gives 0.75. mat_Death is set whenever this runs,
// since OnSpawn starts the timer only with one.
void Enemy::DissolveIn(float elapsed) {
    mat_Death->SetFloat(kThreshold, std::clamp(1.0f - elapsed / kDissolveInSeconds, 0.0f, 1.0f));
}

// Once the enemy is whole, the shared normal material replaces the animated copy.
void Enemy::DissolveInDone() {
    mat_Death->SetFloat(kThreshold, 0);
    if (platform::Renderer* r = renderer_.Get())
        r->SetSharedMaterial(mat_Defalut);
}

// The layers a ball handed to Think has to cover to be of use; 0 without an AttackBehaviour.
uint32_t Enemy::AttackLayers() const {
    AttackBehaviour* attack = attackBehaviour_.Get();
    return attack ? static_cast<uint32_t>(attack->mask) : 0;
}

// Chases while nothing is within the search sphere, otherwise stands and attacks. The optional
// ball only lets the search skip a physics query; null gives the same decision.
void Enemy::Think(const BodyBall* bodiesOnAttackLayers) {
    if (health <= 0)
        return;
    // Saves resolving four handles per frame. The raw pointers are used only while DestroyMarks
    // keeps the value they were taken at; code that changes one of these handles must also reset
    // partsSeen_, as Start does.
    if (const std::uint64_t marks = platform::DestroyMarks(); partsSeen_ != marks) {
        parts_ = {attackBehaviour_.Get(), agent_.Get(), anim_.Get(), target_.Get()};
        partsSeen_ = marks;
    }
    AttackBehaviour* attack = parts_.attack;
    NavMeshAgent* agent = parts_.agent;
    if (!attack || !agent)
        return;
    EnemyAnimator* anim = parts_.anim;
    if (!(bodiesOnAttackLayers ? attack->Search(*bodiesOnAttackLayers) : attack->Search())) {
        if (anim)
            anim->Attack(false);
        // An attack switched the agent off, and it must be on again before it takes a destination.
        agent->SetEnabled(true);
        if (platform::Transform* target = parts_.target)
            agent->SetDestination(target->position());
    } else {
        agent->SetEnabled(false);
        // PrepareAttack refuses while a cycle is running, so a lingering enemy sends Attack(true)
        // once per cycle, not every frame.
        if (attack->PrepareAttack() && anim)
            anim->Attack(true);
    }
}

// Any status but complete counts as failure, so a partial path does too. While the agent is off,
// as during an attack, the path from the last calculation is judged.
bool Enemy::PathFail() {
    NavMeshAgent* agent = agent_.Get();
    if (agent && agent->enabled()) {
        if (platform::Transform* target = target_.Get())
            agent->CalculatePath(target->position(), path_);
        else
            path_.ClearCorners();
    }
    return path_.status() != platform::NavMeshPathStatus::PathComplete;
}

// Reads each figure from the part that owns it; a missing part leaves the default of EnemyValue.
EnemyValue Enemy::GetValue() const {
    EnemyValue v;
    v.health = MaxHealth();
    if (NavMeshAgent* agent = agent_.Get())
        v.speed = agent->speed;
    if (AttackBehaviour* attack = attackBehaviour_.Get())
        v.attack = attack->attack;
    if (platform::Rigidbody* body = body_.Get())
        v.mass = body->mass();
    return v;
}

// Writes the figures that GetValue reads. A negative health becomes 0, and health is refilled last
// because it depends on the new maximum.
void Enemy::SetValue(float healthValue, float speed, float attackValue, float mass) {
    SetMaxHealth(std::max(healthValue, 0.0f));
    if (NavMeshAgent* agent = agent_.Get())
        agent->speed = speed;
    if (AttackBehaviour* attack = attackBehaviour_.Get())
        attack->attack = attackValue;
    if (platform::Rigidbody* body = body_.Get())
        body->SetMass(mass);
    SetHealth(MaxHealth());
}

void Enemy::OnHit() {
    platform::Renderer* r = renderer_.Get();
    if (!r || !mat_Hit)
        return;
    r->SetSharedMaterial(mat_Hit);
    // One timer for every flash, restarted by each hit: under fire a hit comes every few
    // frames, and the look is back 0.05 s after the latest one.
    if (flash_)
        flash_->Restart();
    else
        flash_ = StartTimer(*this, kFlashSeconds, Timer::CompleteCallback::Bind(this, &Enemy::FlashDone));
}

// The killing hit also starts a flash, which can end after OnBreak has begun the fade; restoring
// the normal material then would hide it.
void Enemy::FlashDone() {
    if (health <= 0)
        return;
    if (platform::Renderer* r = renderer_.Get())
        r->SetSharedMaterial(mat_Defalut);
}

// Pays worth to the character, stops the enemy and starts its fade. The object is not destroyed
// here: Recycle hands it back to the pool.
void Enemy::OnBreak() {
    // A death during the dissolve-in: its last step would put the normal look back over the fade.
    if (dissolveIn_) {
        dissolveIn_->Kill();
        dissolveIn_.reset();
    }
    if (Core* core = Core::Instance())
        if (Character* character = core->Character())
            character->CoinManager().Add(worth);
    if (EnemyAnimator* anim = anim_.Get())
        anim->Death();
    if (NavMeshAgent* agent = agent_.Get())
        agent->SetEnabled(false);
    // The body stays visible while fading, but no longer blocks anything or turns up in physics
    // queries.
    if (platform::Collider* c = collider_.Get())
        c->SetEnabled(false);
    MaterialChange();
}

void Enemy::MaterialChange() {
    platform::Renderer* r = renderer_.Get();
    if (r && mat_Death) {
        r->SetMaterial(mat_Death);
        // A death during the dissolve-in leaves the threshold above 0; the fade starts from a
        // whole body.
        mat_Death->SetFloat(kThreshold, 0);
    }
    // Started even without a death material, since this chain is what leads to Recycle.
    StartTimer(*this, matChangeDelay, Timer::CompleteCallback::Bind(this, &Enemy::FadeDone),
               Timer::UpdateCallback::Bind(this, &Enemy::Fade));
}

void Enemy::Fade(float elapsed) {
    if (!mat_Death)
        return;
    // A zero delay counts as finished instead of dividing by zero; 0.5 s into a 2 s delay gives t
    // = 0.25.
    float t = matChangeDelay > 0 ? std::clamp(elapsed / matChangeDelay, 0.0f, 1.0f) : 1.0f;
    mat_Death->SetColor(kMainColor, platform::Lerp(color_Defalut, color_Death, t));
}

// Sets the exact end colour, as the last update may stop short of it, then starts the dissolve.
void Enemy::FadeDone() {
    if (mat_Death)
        mat_Death->SetColor(kMainColor, color_Death);
    StartTimer(*this, matChangeDuration, Timer::CompleteCallback::Bind(this, &Enemy::Recycle),
               Timer::UpdateCallback::Bind(this, &Enemy::DissolveOut));
}

// Mirrors DissolveIn: the threshold rises from 0 to 1 over matChangeDuration.
void Enemy::DissolveOut(float elapsed) {
    if (!mat_Death)
        return;
    float t = matChangeDuration > 0 ? std::clamp(elapsed / matChangeDuration, 0.0f, 1.0f) : 1.0f;
    mat_Death->SetFloat(kThreshold, t);
}

// Fully dissolves the body before handing it back, so an enemy waiting in the pool is not seen.
void Enemy::Recycle() {
    if (mat_Death)
        mat_Death->SetFloat(kThreshold, 1);
    // The enemy stays active, dissolved and without agent and collider, until its next spawn.
    if (auto* pool = Utility::PoolManager::TryGetPool<Enemy*>("Enemy"))
        pool->Recycle(this);
}

void Enemy::EditableFields(Enemy& c, platform::FieldVisitor& v) {
    using platform::Field;
    Entity::EditableFields(c, v);
    Field(v, "worth", c.worth);
    Field(v, "matChangeDelay", c.matChangeDelay);
    Field(v, "matChangeDuration", c.matChangeDuration);
    Field(v, "mat_Hit", c.mat_Hit);
    Field(v, "mat_Death", c.mat_Death);
}
