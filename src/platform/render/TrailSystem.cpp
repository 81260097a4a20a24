#include "platform/render/TrailSystem.h"

#include "platform/core/DestroyMarks.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

namespace {
// How far ahead the pass asks for memory: a trail's own state and transform first, then, once
// those have arrived, what they point at (its carrier and its ring).
constexpr std::size_t kFar = 8;
constexpr std::size_t kNear = 4;
}  // namespace

TrailSystem& TrailSystem::Of(World& world) {
    return world.AddSystem<TrailSystem>(world);
}

void TrailSystem::Add(TrailRenderer* trail) {
    if (trail->systemSlot_ != kNoSlot)
        return;
    trail->systemSlot_ = trails_.size();
    trails_.push_back({trail, trail->transform()});
}

void TrailSystem::Remove(TrailRenderer* trail) {
    const std::size_t slot = trail->systemSlot_;
    if (slot == kNoSlot)
        return;
    trails_[slot] = trails_.back();
    trails_[slot].trail->systemSlot_ = slot;
    trails_.pop_back();
    trail->systemSlot_ = kNoSlot;
}

void TrailSystem::Render() {
    const std::size_t n = trails_.size();
    if (n == 0)
        return;
    const double now = world_.time().time();
    // A trail whose destruction has begun is left alone until it goes at the frame's end, as
    // per-frame calls leave such components. Only a destruction begun since the last pass can
    // have marked one (those marked before it are gone).
    const std::uint64_t marks = DestroyMarks();
    const bool someGoing = marks != marksSeen_;
    marksSeen_ = marks;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFar < n) {
            const Entry& far = trails_[i + kFar];
            far.trail->PrefetchState();
            far.own->PrefetchPose();
        }
        if (i + kNear < n) {
            const Entry& near = trails_[i + kNear];
            near.trail->PrefetchPoints();
            if (const Transform* carrier = near.own->parent())
                carrier->PrefetchPose();
        }
        const Entry& e = trails_[i];
        if (someGoing && e.trail->IsDestroyPending())
            continue;
        e.trail->RecordFrom(now, e.own);
    }
}

}  // namespace platform
