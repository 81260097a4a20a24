// The world's navigation: builds the mesh from the NavMeshSource geometry when a scene is
// activated, keeps obstacle carves in step with their transforms, and moves the agents each
// frame after the every-frame calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshInput.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/TiledNavMesh.h"

namespace platform {

class World;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSource;

/// Navigation mesh, obstacles and agents of one World. Main thread only.
class NavigationSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Navigation; }
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    /// The world's navigation system, added on first use.
    static NavigationSystem& Of(World& world);

    /// Settings for the next build (agent radius, voxel size, tile size...).
    void SetBuildSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
    const NavMeshBuildSettings& buildSettings() const { return settings_; }

    /// Rebuilds from every NavMeshSource on an active object of the running scenes, plus the
    /// extra geometry. False (and an error on the console) when the build fails.
    bool BuildNavMesh();
    /// Keeps extra world-space triangles for this and every later build, then rebuilds.
    bool BuildNavMesh(const NavMeshInput& extraGeometry);
    /// Drops the extra geometry (takes effect at the next build).
    void ClearExtraGeometry() { extra_.Clear(); }

    /// Path between two points into path. True for complete and partial paths; false, with
    /// path invalid, when an end is not near the mesh or no mesh exists.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    /// The mesh point nearest point, if one lies within maxDistance metres of it.
    bool SamplePosition(Vector3 point, float maxDistance, Vector3& hit);

    /// The mesh itself, for tools and tests.
    TiledNavMesh& mesh() { return mesh_; }
    /// Number of builds so far (successful or not).
    int buildCount() const { return buildCount_; }

    /// Carves moved obstacles, then moves the agents by the frame's game time.
    void AfterUpdate() override;
    /// Rebuilds when the scene brings NavMeshSources or sources of the last build are gone.
    void SceneActivated(Scene& scene) override;

    /// Corridor replans left in this frame after mesh changes (agents over it replan later).
    int* replanBudget() { return &replanBudget_; }
    /// Replans allowed per frame after obstacles cut corridors.
    static constexpr int kReplansPerFrame = 16;
    /// Tile rebuilds per frame, on average, spent on carving obstacles that moved. Rebuilding
    /// tiles, and moving the agents that stood in them onto the new polygons, is most of what a
    /// pushed crate costs; a carve trailing the crate by a few frames is not something agents
    /// notice. Enabling, disabling and direct mesh edits act at once, outside the budget.
    static constexpr float kCarveTilesPerFrame = 0.5f;
    /// A moving obstacle (the only one moving) is carved at most this many frames after it
    /// moved, whatever the tiles it touches: the budget's debt is capped to this many frames.
    static constexpr int kCarveLagFrames = 5;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);
    void SyncObstacles();
    /// Pushes overlapping separating agents apart.
    void SeparateAgents();

    World& world_;
    NavMeshBuildSettings settings_;
    TiledNavMesh mesh_;
    NavMeshInput extra_;
    std::vector<Handle<NavMeshSource>> builtFrom_;
    std::vector<NavMeshAgent*> agents_;
    int replanBudget_ = kReplansPerFrame;
    std::vector<NavMeshObstacle*> obstacles_;
    struct Cell {
        std::int64_t key;
        int agent;
    };
    std::vector<Cell> cells_;
    std::vector<Vector3> push_;
    int buildCount_ = 0;
};

}  // namespace platform
