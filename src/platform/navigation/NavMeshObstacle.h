// A box that carves the navigation mesh while it is enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/TiledNavMesh.h"

namespace platform {

class NavigationSystem;

/// Carving box obstacle: while enabled (and carving) agents can neither stand in nor path
/// through the box widened by the agent radius. Follows its transform (position, yaw, scale);
/// a tilt is ignored. Enabling and disabling act at once, for the next query. Edits of the box
/// or the transform are carved by the navigation system's frame step within its tile budget:
/// a moving box is carved at most NavigationSystem::kCarveLagFrames frames late (until then the
/// carve stays where it was), a box that stops is carved where it stopped, and a build carves
/// every box as it is.
class NavMeshObstacle : public Component {
public:
    /// Box centre and size in the object's local space, metres (scaled by the transform).
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    /// Off: the obstacle leaves the mesh alone (there is no local avoidance to feed).
    bool carving = true;
    /// The carve follows the transform once it has moved this far (metres) or turned 1 degree.
    float carvingMoveThreshold = 0.1f;

    /// Whether the box is carved into the mesh now (enabled, active, carving, mesh built), where
    /// it is or, while it moves, where it was a few frames ago.
    bool isCarved() const;

    /// Enabling carves the box at once; disabling and destroying remove the carve at once.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    /// Applies the current box when it differs from the carved one; called once per frame. A
    /// move is queued for the frame step unless force.
    void Sync(TiledNavMesh& mesh, bool force);
    void Uncarve(TiledNavMesh& mesh);

    NavigationSystem* system_ = nullptr;
    TiledNavMesh::ObstacleId id_ = 0;
    Vector3 carvedCenter_{0.0f}, carvedHalf_{0.0f};
    float carvedYaw_ = 0.0f;
    bool carvedCarving_ = false;
};

}  // namespace platform
