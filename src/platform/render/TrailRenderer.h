// A trail left behind a moving object: once a frame's updates and late updates are done, it
// records its position when it has moved at least minVertexDistance from the last point, and
// forgets points older than `time` seconds. Clear() empties it (a pooled bullet fired again
// must not draw a line from where it was last).
//
// Started, enabled trails on active objects are recorded by their world's TrailSystem, once a
// frame, just before drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailSystem.h"

namespace platform {

class TrailRenderer : public Renderer {
public:
    float startWidth = 0.1f;  ///< Metres, at the head.
    float endWidth = 0;       ///< Metres, at the tail.
    // What a frame's recording reads starts a cache line of its own (up to ring_ below), so
    // the pass over every trail loads one line per trail besides its points.
    alignas(64) float time = 0.5f;   ///< Seconds a point stays.
    float minVertexDistance = 0.1f;  ///< Metres between recorded points.
    bool emitting = true;            ///< Whether new points are recorded.

    struct Point {
        Vector3 position;
        double time;  ///< Game time it was recorded.
    };

    TrailRenderer();

    void Clear() {
        head_ = 0;
        count_ = 0;
    }
    int positionCount() const { return static_cast<int>(count_); }
    /// Oldest first; index 0..positionCount()-1.
    Vector3 GetPosition(int index) const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    friend class TrailSystem;

    const Point& At(std::size_t i) const { return ring_[(head_ + i) & mask_]; }
    void Grow();
    /// Records the position and drops expired points at game time now (seconds), own being this
    /// trail's transform; its TrailSystem calls it each frame.
    void RecordFrom(double now, const Transform* own);
    // Asks the cache for what RecordFrom reads of the trail itself, then of its ring.
    void PrefetchState() const { __builtin_prefetch(&time); }
    void PrefetchPoints() const {
        __builtin_prefetch(ring_.data() + head_);
        __builtin_prefetch(ring_.data() + ((head_ + count_) & mask_));
    }

    // A ring of points, oldest at head_. It is made big enough for half a second at 120 frames
    // per second and only grows (doubling) for a trail that outlasts that, so a warm trail
    // records without allocating. Its size stays a power of two, so places wrap by a mask.
    std::uint32_t head_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t mask_ = 0;  // ring_.size() - 1
    std::vector<Point> ring_;

    bool hadStart_ = false;                          // the per-frame recording begins once Start has run
    TrailSystem* system_ = nullptr;                  // this world's, found at the first enabling
    std::size_t systemSlot_ = TrailSystem::kNoSlot;  // place in its list
};

}  // namespace platform
