#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// How many animators ahead the step asks for memory: far enough for a fetch to arrive.
constexpr std::size_t kLookAhead = 4;
}  // namespace

AnimatorSystem& AnimatorSystem::Of(World& world) {
    return world.AddSystem<AnimatorSystem>(world);
}

void AnimatorSystem::Register(Animator* animator) {
    if (animator && std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
    if (stepping_) {
        // Mid-step (a receiver destroyed an object at once): leave the place empty, so the
        // animators after it keep theirs; the next step sweeps it out.
        std::replace(animators_.begin(), animators_.end(), animator, static_cast<Animator*>(nullptr));
        return;
    }
    std::erase(animators_, animator);
}

void AnimatorSystem::AfterUpdate() {
    std::erase(animators_, nullptr);
    const float scaled = world_.time().deltaTime();
    const float unscaled = world_.time().unscaledDeltaTime();
    // By index, over the animators there were at the start: event receivers may add animators
    // (stepped from the next frame on) or destroy objects (their places are emptied, above).
    stepping_ = true;
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Each step waits on memory of its own (the animator's first line, then the line its
        // step reads); asking for later ones' ahead of time lets those waits overlap.
        if (i + 2 * kLookAhead < count)
            __builtin_prefetch(animators_[i + 2 * kLookAhead]);
        if (i + kLookAhead < count)
            if (const Animator* later = animators_[i + kLookAhead])
                later->Prefetch();
        Animator* a = animators_[i];
        if (!a || !a->live_ || a->IsDestroyPending())
            continue;
        // Unscaled or not is the same delta at a time scale of 1: no need to read the mode.
        a->Step(scaled == unscaled || a->updateMode != Animator::UpdateMode::UnscaledTime ? scaled
                                                                                          : unscaled);
    }
    stepping_ = false;
}

}  // namespace platform
