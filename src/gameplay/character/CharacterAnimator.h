// The character's animation parameters: strafe offsets, shooting, pushing and death.
#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class CharacterAnimator : public platform::Component {
public:
    /// The animator on this object, taken on creation (absent: every call does nothing).
    platform::Handle<platform::Animator> animator;

    /// "XInput" = value.x, "YInput" = value.y (stick offsets in pixels, or (0, speed 0..1)).
    void Motion(platform::Vector2 value);
    void Shot(bool value);
    void Push(bool value);
    void Death();

    void Awake() override;

private:
    const int xInput = platform::Animator::StringToHash("XInput");
    const int yInput = platform::Animator::StringToHash("YInput");
    const int shot = platform::Animator::StringToHash("Shot");
    const int push = platform::Animator::StringToHash("Push");
    const int death = platform::Animator::StringToHash("Death");
};
