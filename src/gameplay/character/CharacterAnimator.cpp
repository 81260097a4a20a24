/*
 * Passes gameplay state to the Animator that Awake finds on the same object. Each call resolves
 * the handle first and skips the write when it is empty. Shot and Push stay set until changed,
 * while Death fires a trigger.
 */
#include "gameplay/character/CharacterAnimator.h"

#include "platform/core/GameObject.h"

void CharacterAnimator::Awake() {
    animator = gameObject()->GetComponent<platform::Animator>();
}

void CharacterAnimator::Motion(platform::Vector2 value) {
    if (platform::Animator* a = animator.Get()) {
        a->SetFloat(xInput, value.x);
        a->SetFloat(yInput, value.y);
    }
}

void CharacterAnimator::Shot(bool value) {
    if (platform::Animator* a = animator.Get())
        a->SetBool(shot, value);
}

void CharacterAnimator::Push(bool value) {
    if (platform::Animator* a = animator.Get())
        a->SetBool(push, value);
}

void CharacterAnimator::Death() {
    if (platform::Animator* a = animator.Get())
        a->SetTrigger(death);
}
