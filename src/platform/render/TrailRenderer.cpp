#include "platform/render/TrailRenderer.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace platform {

namespace {
constexpr std::size_t kInitialPoints = 64;
}

TrailRenderer::TrailRenderer() : mask_(kInitialPoints - 1), ring_(kInitialPoints) {}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return Vector3(0);
    return At(static_cast<std::size_t>(index)).position;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    if (!system_)
        system_ = &TrailSystem::Of(world());
    if (hadStart_)
        system_->Add(this);
}

void TrailRenderer::Start() {
    // A trail starts recording in the frame after it was made or first enabled, with the other
    // per-frame calls; Start may also have turned it off again.
    hadStart_ = true;
    if (isActiveAndEnabled())
        system_->Add(this);
}

void TrailRenderer::OnDisable() {
    if (system_)
        system_->Remove(this);
    Renderer::OnDisable();
}

void TrailRenderer::Grow() {
    std::vector<Point> bigger(ring_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i)
        bigger[i] = At(i);
    ring_.swap(bigger);
    mask_ = static_cast<std::uint32_t>(ring_.size() - 1);
    head_ = 0;
}

void TrailRenderer::RecordFrom(double now, const Transform* own) {
    while (count_ > 0 && now - At(0).time > time) {
        head_ = (head_ + 1) & mask_;
        --count_;
    }
    if (!emitting)
        return;
    // A trail usually sits at its carrier's origin (a bullet's child): the carrier's position
    // is then its own, read without making the carrier's world matrix, which the carrier's
    // move forgets again every frame.
    const Transform* at = own;
    while (at->parent() && at->localPosition() == Vector3(0))
        at = at->parent();
    const Vector3 p = at->position();
    if (count_ > 0 && Distance(At(count_ - 1).position, p) < minVertexDistance)
        return;
    if (count_ == ring_.size())
        Grow();
    ring_[(head_ + count_) & mask_] = Point{p, now};
    ++count_;
}

}  // namespace platform
