// A trail left behind a moving object: after each frame's updates it records its position
// when it has moved at least minVertexDistance from the last point, and forgets points older
// than `time` seconds. Clear() empties it (a pooled bullet fired again must not draw a line
// from where it was last).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;               ///< Seconds a point stays.
    float minVertexDistance = 0.1f;  ///< Metres between recorded points.
    bool emitting = true;            ///< Whether new points are recorded.
    float startWidth = 0.1f;         ///< Metres, at the head.
    float endWidth = 0;              ///< Metres, at the tail.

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

    /// Records the current position and drops expired points (LateUpdate does it each frame).
    void Record();
    void LateUpdate() override { Record(); }

private:
    const Point& At(std::size_t i) const { return ring_[(head_ + i) & (ring_.size() - 1)]; }
    void Grow();

    // A ring of points, oldest at head_. It is made big enough for half a second at 120 frames
    // per second and only grows (doubling) for a trail that outlasts that, so a warm trail
    // records without allocating. Its size stays a power of two, so places wrap by a mask.
    std::vector<Point> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace platform
