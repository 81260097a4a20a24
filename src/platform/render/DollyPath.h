// A path of waypoints (in the path object's local space) joined by straight segments, for a
// dolly cart to run along. Positions on it are given in one of three units: metres along the
// path, path units (waypoint index: 1.5 is half way from the second waypoint to the third), or
// normalised (0 start, 1 end). A looped path joins its last waypoint back to the first.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class DollyPositionUnits { Distance, PathUnits, Normalized };
inline std::string_view ToString(DollyPositionUnits u) {
    return u == DollyPositionUnits::PathUnits    ? "PathUnits"
           : u == DollyPositionUnits::Normalized ? "Normalized"
                                                 : "Distance";
}

class DollyPath : public Component {
public:
    std::vector<Vector3> waypoints;  ///< Local space of this object.
    bool looped = false;

    /// Metres along the whole path (world space).
    float PathLength() const;
    /// A position in the given units converted to metres along the path: clamped to the ends,
    /// or wrapped round on a looped path.
    float ToDistance(float position, DollyPositionUnits units) const;
    /// The world point at a distance along the path (metres, clamped or wrapped as above).
    Vector3 EvaluatePositionAtDistance(float distance) const;
    /// The unit world direction of travel there; +z of the path object when it has no length.
    Vector3 EvaluateTangentAtDistance(float distance) const;

private:
    int SegmentCount() const;
    /// Brings the world points and segment lengths up to date with the waypoints, the loop flag
    /// and the object's world matrix; a cart asks several times a frame, and the path rarely
    /// changes, so they are only recomputed when one of those differs from the last time.
    void Refresh() const;
    Vector3 WorldPoint(int index) const;
    /// Segment index and the fraction along it for a distance.
    void Locate(float distance, int& segment, float& fraction) const;

    mutable std::vector<Vector3> cachedWaypoints_;
    mutable bool cachedLooped_ = false;
    mutable bool cacheValid_ = false;
    mutable Matrix4x4 cachedMatrix_{1.0f};
    mutable std::vector<Vector3> worldPoints_;   ///< one per waypoint
    mutable std::vector<float> segmentLengths_;  ///< one per segment, metres
    mutable float pathLength_ = 0;
};

}  // namespace platform
