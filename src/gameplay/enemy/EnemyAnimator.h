// The enemy's animation controller parameters: attacking, the running state, and death with
// one of two death animations.
#pragma once

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class EnemyAnimator : public platform::Component {
public:
    EnemyAnimator();

    /// The controller on the same scene object, fetched on creation.
    platform::Handle<platform::Animator> animator;

    /// Sets the bool "Attacking".
    void Attack(bool attacking);
    /// Plays the state "Running" from its start.
    void Motion();
    /// Sets the float "DeathIndex" to 0 or 1 at random and fires the trigger "Death".
    void Death();

    void Awake() override;

private:
    /// animator.Get(), asked again only when some destruction has begun since the last answer
    /// or the handle names another animator.
    platform::Animator* Live();

    platform::Animator* live_ = nullptr;
    platform::Animator* liveFor_ = nullptr;     // animator.Raw() at the last answer
    std::uint64_t liveAt_ = ~std::uint64_t{0};  // platform::DestroyMarks() then; this: none yet
    // Found in the controller at their first use: the crowd sets "Attacking" at every think.
    platform::Animator::Parameter attacking_;
    platform::Animator::Parameter deathIndex_;
    platform::Animator::Parameter death_;
    int runningHash_;
};
