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
    std::erase(animators_, Handle<Animator>(animator));
}

void AnimatorSystem::AfterUpdate() {
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.GetEvenIfDestroying(); });
    // Event receivers may add animators or destroy objects: step a snapshot through handles.
    stepping_.assign(animators_.begin(), animators_.end());
    auto& snapshot = stepping_;
    const float scaled = world_.time().deltaTime();
    const float unscaled = world_.time().unscaledDeltaTime();
    for (auto& h : snapshot) {
        Animator* a = h.Get();
        if (!a || !a->isActiveAndEnabled())
            continue;
        a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
    }
    stepping_.clear();
}

}  // namespace platform
