// A computed path: its status and the corner points an agent walks through.
#pragma once

#include <vector>

#include "platform/navigation/NavGlm.h"
#include "platform/navigation/NavMeshPathStatus.h"

namespace platform {

/// Result of a path query; reusable between queries (its storage is kept).
class NavMeshPath {
public:
    /// Status of the last query written into this path; invalid until one is.
    NavMeshPathStatus status() const { return status_; }
    /// Corner points in world space, from the start to the end of the path (empty when invalid).
    const std::vector<glm::vec3>& corners() const { return corners_; }
    /// Forgets the corners and makes the path invalid.
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the corner-to-corner distances, metres.
    float Length() const;

    /// Written by the path queries.
    void Set(NavMeshPathStatus status) { status_ = status; }
    /// Corner storage for the path queries to fill.
    std::vector<glm::vec3>& mutableCorners() { return corners_; }

private:
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners_;
};

}  // namespace platform
