// One agent's place on a TiledNavMesh, its corridor to a destination, and a steering step that
// walks the corridor's corners. The scene component drives it; it knows no scene types.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/navigation/NavGlm.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/TiledNavMesh.h"

class dtPathCorridor;

namespace platform {

/// How an agent moves; lengths in metres, times in seconds.
struct NavAgentMotionParams {
    float speed = 3.5f;             ///< Top speed, m/s (>= 0).
    float acceleration = 8.0f;      ///< m/s^2; <= 0 reaches top speed at once.
    float stoppingDistance = 0.0f;  ///< The agent stops this far (along the path) from its destination.
    bool autoBraking = true;        ///< Slow down before the end of the path instead of stopping dead.
    /// Once arrived, the agent walks again only when pushed further than this from where it
    /// should stop (metres).
    float arrivalSlack = 2.0f;
    /// Replans this step may still make after a mesh change broke corridors; null: no limit.
    /// Each replan lowers it; an agent over budget walks on and replans in a later step.
    int* replanBudget = nullptr;
};

/// Position and corridor of one agent. A mesh change (build or carve) is noticed on the next
/// call and the agent re-snaps and replans.
class NavAgentMotion {
public:
    NavAgentMotion();
    ~NavAgentMotion();
    NavAgentMotion(NavAgentMotion&&) noexcept;
    NavAgentMotion& operator=(NavAgentMotion&&) noexcept;

    /// Puts the agent on the mesh at the point nearest position and forgets its path. False when
    /// no mesh is near; the agent is then left as it was.
    bool Warp(TiledNavMesh& mesh, glm::vec3 position);
    /// Takes the agent off the mesh (a disabled agent): no path, no movement.
    void Remove();
    /// Sets the destination and plans the corridor to it. False when the agent is off the mesh
    /// or the target is not near the mesh (the path is then cleared).
    bool SetDestination(TiledNavMesh& mesh, glm::vec3 target);
    /// SetDestination in two halves, so that the corridor can be planned later in the frame:
    /// the request finds the target's spot on the mesh and returns what SetDestination would;
    /// nothing of the path changes until PlanRequested. An agent off the mesh takes no request.
    bool RequestDestination(TiledNavMesh& mesh, glm::vec3 target);
    /// Plans the corridor to the last request, as SetDestination does.
    void PlanRequested(TiledNavMesh& mesh);
    /// Forgets the path; the agent stops where it is.
    void ResetPath();
    /// Path from the agent's position to target, written into path; false when the agent is off
    /// the mesh (path invalid) or no path exists.
    bool CalculatePath(TiledNavMesh& mesh, glm::vec3 target, NavMeshPath& path);
    /// Advances the agent along its corridor by dt seconds of game time.
    void Step(TiledNavMesh& mesh, float dt, const NavAgentMotionParams& params);
    /// Shifts the agent by offset (world metres) along the mesh surface, keeping its path; it
    /// stops at walls and carved edges.
    void Nudge(TiledNavMesh& mesh, glm::vec3 offset);

    bool isOnNavMesh() const { return onMesh_; }
    bool hasPath() const { return hasPath_; }
    /// Status of the current path (invalid with no path).
    NavMeshPathStatus pathStatus() const { return status_; }
    /// Point on the mesh the agent stands at, world metres.
    glm::vec3 position() const { return position_; }
    /// Velocity of the last step, m/s.
    glm::vec3 velocity() const { return velocity_; }
    /// The requested destination (not snapped).
    glm::vec3 destination() const { return destination_; }
    /// Distance left along the path, metres; infinity with no path. Measured on mesh when the
    /// path changed since the last step.
    float remainingDistance(TiledNavMesh& mesh) const;
    /// A stopped agent keeps its path but does not move.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    /// True from reaching the end of the path (or MarkArrived) until a new destination, a reset
    /// or being pushed beyond the arrival slack; an arrived agent does not walk.
    bool arrived() const { return hasPath_ && arrived_; }
    /// Paths planned since the agent was made (destinations and repairs after mesh changes). A
    /// destination that moved a short walk and was followed by the corridor's end is not one.
    int planCount() const { return planCount_; }
    /// Counts the agent as arrived where it stands (a crowd at a shared destination).
    void MarkArrived();

private:
    bool Resnap(TiledNavMesh& mesh);
    /// Searches a corridor to destination_, found on the mesh (at found when given).
    void Replan(TiledNavMesh& mesh, const TiledNavMesh::Location* found = nullptr);
    /// Catches up with mesh changes; true when it searched or mended the corridor.
    bool Refresh(TiledNavMesh& mesh);
    /// Moves the end of a complete corridor along the mesh to the new destination when it lies
    /// a short walk from the planned one; false (the corridor is then to be replanned) when
    /// it is too far, the walk is blocked short of it, or the corridor was followed a few
    /// times since its search.
    bool FollowDestination(TiledNavMesh& mesh);
    /// Copies the corridor's polygons aside for Mend; returns their count.
    int KeepCorridor();
    /// Rebuilds a complete corridor from the kept polygons, bridging the stale ones (and a new
    /// first polygon) with short searches; false when it is partial or a bridge fails.
    bool Mend(TiledNavMesh& mesh, int count);
    float MeasureRemaining(TiledNavMesh& mesh, float* corners, unsigned char* flags, int& count) const;

    std::unique_ptr<dtPathCorridor> corridor_;
    std::vector<std::uint32_t> polys_;
    glm::vec3 keptTarget_{0.0f};          // where the corridor kept for Mend ended
    glm::vec3 planned_{0.0f};             // the destination of the last full search
    glm::vec3 requested_{0.0f};           // the last requested destination
    TiledNavMesh::Location requestedAt_;  // its spot on the mesh, when requestFound_
    bool requestFound_ = false;
    std::uint32_t requestRevision_ = 0;  // the mesh's revision when it was looked up
    int follows_ = 0;                    // destinations followed since that search
    glm::vec3 position_{0.0f}, velocity_{0.0f}, destination_{0.0f};
    float speed_ = 0.0f;
    // Measured lazily: agents asked for a new destination every frame are measured by their
    // step alone.
    mutable float remaining_ = 0.0f;
    mutable bool remainingStale_ = false;
    std::uint32_t revision_ = 0;
    std::uint32_t buildRevision_ = 0;
    bool corridorBroken_ = false;  // a carve cut the corridor: mend it when the budget allows
    int planCount_ = 0;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    bool onMesh_ = false;
    bool hasPath_ = false;
    bool stopped_ = false;
    glm::vec3 restDestination_{0.0f};  // the destination it last came to rest at
    bool arrived_ = false;
};

}  // namespace platform
