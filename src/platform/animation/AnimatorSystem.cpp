#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace platform {

AnimatorSystem& AnimatorSystem::Of(World& world) {
    return world.AddSystem<AnimatorSystem>(world);
}

void AnimatorSystem::Register(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.emplace_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
    if (stepping_) {
        // Mid-step (a receiver destroyed an object at once): leave the place empty, so the
        // animators after it keep theirs; the next step sweeps it out.
        for (Handle<Animator>& h : animators_)
            if (h == animator)
                h.Reset();
        return;
    }
    std::erase(animators_, Handle<Animator>(animator));
}

void AnimatorSystem::AfterUpdate() {
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.GetEvenIfDestroying(); });
    const float scaled = world_.time().deltaTime();
    const float unscaled = world_.time().unscaledDeltaTime();
    // By index, over the animators there were at the start: event receivers may add animators
    // (stepped from the next frame on) or destroy objects (their places are emptied, above).
    stepping_ = true;
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->isActiveAndEnabled())
            continue;
        a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
    }
    stepping_ = false;
}

}  // namespace platform
