#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

TweenRunner& TweenRunner::Of(World& world) {
    return world.AddSystem<TweenRunner>(world);
}

void TweenRunner::Add(const TweenPtr& tween) {
    if (!tween)
        return;
    if (world_.phase() != World::Phase::Idle)
        tween->bornFrame_ = world_.time().frameCount();
    tweens_.push_back(tween);
}

int TweenRunner::KillTweensOf(const Object* target, bool complete) {
    if (!target)
        return 0;
    int n = 0;
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot)
        if (t->IsActive() && !t->IsNested() && (t->target_ == target || t->link_ == target)) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenRunner::KillAll(bool complete) {
    int n = 0;
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot)
        if (t->IsActive() && !t->IsNested()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const TweenPtr& t) { return t->IsActive() && !t->IsNested(); }));
}

void TweenRunner::AfterUpdate() {
    const long long frame = world_.time().frameCount();
    const float scaled = world_.time().deltaTime();
    const float unscaled = world_.time().unscaledDeltaTime();
    // Callbacks may make, kill or drop tweens: step a snapshot (kept for its capacity, so a
    // frame of playing tweens allocates nothing), then sweep.
    stepping_.assign(tweens_.begin(), tweens_.end());
    for (auto& t : stepping_) {
        if (!t->IsActive() || t->IsNested())
            continue;
        if (!t->TargetAlive()) {
            t->Kill();
            continue;
        }
        if (!t->IsPlaying() || t->bornFrame_ == frame)
            continue;
        const float dt = t->unscaled_ ? unscaled : scaled;
        if (dt <= 0)
            continue;
        t->Goto(t->position_ + dt);
    }
    stepping_.clear();
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
}

}  // namespace platform
