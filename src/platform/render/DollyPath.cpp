#include "platform/render/DollyPath.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

int DollyPath::SegmentCount() const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 2)
        return 0;
    return looped ? n : n - 1;
}

void DollyPath::Refresh() const {
    const Matrix4x4 matrix = transform()->localToWorldMatrix();
    if (cacheValid_ && matrix == cachedMatrix_ && looped == cachedLooped_ && waypoints == cachedWaypoints_)
        return;
    cachedMatrix_ = matrix;
    cachedLooped_ = looped;
    cachedWaypoints_ = waypoints;
    worldPoints_.resize(waypoints.size());
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        worldPoints_[i] = Vector3(matrix * Vector4(waypoints[i], 1.0f));
    const int segments = SegmentCount();
    segmentLengths_.resize(static_cast<std::size_t>(segments));
    pathLength_ = 0;
    for (int i = 0; i < segments; ++i) {
        segmentLengths_[static_cast<std::size_t>(i)] = Distance(WorldPoint(i), WorldPoint(i + 1));
        pathLength_ += segmentLengths_[static_cast<std::size_t>(i)];
    }
    cacheValid_ = true;
}

Vector3 DollyPath::WorldPoint(int index) const {
    const int n = static_cast<int>(worldPoints_.size());
    return worldPoints_[static_cast<std::size_t>(((index % n) + n) % n)];
}

float DollyPath::PathLength() const {
    Refresh();
    return pathLength_;
}

float DollyPath::ToDistance(float position, DollyPositionUnits units) const {
    const float length = PathLength();
    float d = position;
    if (units == DollyPositionUnits::Normalized) {
        d = position * length;
    } else if (units == DollyPositionUnits::PathUnits) {
        const int segments = SegmentCount();
        if (segments == 0)
            return 0;
        float u = looped ? position - std::floor(position / static_cast<float>(segments)) *
                                          static_cast<float>(segments)
                         : std::clamp(position, 0.0f, static_cast<float>(segments));
        int whole = std::min(static_cast<int>(std::floor(u)), segments - 1);
        d = 0;
        for (int i = 0; i < whole; ++i)
            d += segmentLengths_[static_cast<std::size_t>(i)];
        d += (u - static_cast<float>(whole)) * segmentLengths_[static_cast<std::size_t>(whole)];
        return d;
    }
    if (length <= 0)
        return 0;
    if (looped)
        return d - std::floor(d / length) * length;
    return std::clamp(d, 0.0f, length);
}

void DollyPath::Locate(float distance, int& segment, float& fraction) const {
    segment = 0;
    fraction = 0;
    const int segments = SegmentCount();
    if (segments == 0)
        return;
    float d = ToDistance(distance, DollyPositionUnits::Distance);
    for (int i = 0; i < segments; ++i) {
        float len = segmentLengths_[static_cast<std::size_t>(i)];
        if (d <= len || i == segments - 1) {
            segment = i;
            fraction = len > 0 ? std::clamp(d / len, 0.0f, 1.0f) : 0.0f;
            return;
        }
        d -= len;
    }
}

Vector3 DollyPath::EvaluatePositionAtDistance(float distance) const {
    if (waypoints.empty())
        return transform()->position();
    Refresh();
    if (waypoints.size() == 1)
        return WorldPoint(0);
    int s;
    float f;
    Locate(distance, s, f);
    return Lerp(WorldPoint(s), WorldPoint(s + 1), f);
}

Vector3 DollyPath::EvaluateTangentAtDistance(float distance) const {
    if (SegmentCount() > 0) {
        Refresh();
        int s;
        float f;
        Locate(distance, s, f);
        Vector3 dir = Normalized(WorldPoint(s + 1) - WorldPoint(s));
        if (SqrMagnitude(dir) > 0)
            return dir;
    }
    return transform()->forward();
}

}  // namespace platform
