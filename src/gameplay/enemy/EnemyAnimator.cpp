/*
 * Drives the Animator on the enemy's own scene object. Attack goes through a cached pointer, while
 * Motion and Death ask the handle at each call; all three do nothing when there is no animator.
 */
#include "gameplay/enemy/EnemyAnimator.h"

#include "platform/core/DestroyMarks.h"
#include "platform/core/World.h"

using platform::Animator;

EnemyAnimator::EnemyAnimator()
    : attacking_("Attacking"),
      deathIndex_("DeathIndex"),
      death_("Death"),
      runningHash_(Animator::StringToHash("Running")) {}

void EnemyAnimator::Awake() {
    animator = gameObject()->GetComponent<Animator>();
}

Animator* EnemyAnimator::Live() {
    const std::uint64_t marks = platform::DestroyMarks();
    // The destruction count covers an animator that has died, the raw pointer a handle pointed
    // elsewhere without any destruction. A null answer is kept too.
    if (liveAt_ != marks || liveFor_ != animator.Raw()) {
        live_ = animator.Get();
        liveFor_ = animator.Raw();
        liveAt_ = marks;
    }
    return live_;
}

void EnemyAnimator::Attack(bool attacking) {
    if (Animator* a = Live())
        a->SetBool(attacking_, attacking);
}

void EnemyAnimator::Motion() {
    if (Animator* a = animator.Get())
        a->Play(runningHash_, 0);
}

void EnemyAnimator::Death() {
    Animator* a = animator.Get();
    if (!a)
        return;
    // Set before the trigger, so the death transition finds the new index.
    a->SetFloat(deathIndex_, static_cast<float>(world().random().Range(0, 2)));
    a->SetTrigger(death_);
}
