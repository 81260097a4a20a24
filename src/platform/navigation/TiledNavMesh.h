// A tiled Detour navigation mesh built from triangles, with a tile cache that carves box
// obstacles, and the path and position queries the engine needs. Knows nothing of scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/navigation/NavGlm.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

namespace platform {

class NavMeshInput;

/// Navigation mesh over static geometry with carving obstacles. Single-threaded; owns all of
/// its Detour objects. Obstacles survive a rebuild.
class TiledNavMesh {
public:
    /// Identifies an obstacle; 0 is none.
    using ObstacleId = std::uint32_t;
    /// A point on the mesh: the polygon that holds it (a Detour polygon ref) and the point.
    struct Location {
        std::uint32_t poly = 0;
        glm::vec3 position{0.0f};
    };

    TiledNavMesh();
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    /// Replaces the mesh with one built from input. Returns false, leaving no mesh, when the
    /// settings are out of range or Recast/Detour fails; error() then says why. Geometry with no
    /// walkable floor builds an empty (but valid) mesh on which every path is invalid.
    bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings);
    /// Drops the mesh (obstacles are kept and return with the next build).
    void Clear();
    /// True after a successful Build.
    bool built() const { return navMesh_ != nullptr; }
    /// Why the last Build failed; empty after a success.
    const std::string& error() const { return error_; }
    /// Settings of the last Build attempt.
    const NavMeshBuildSettings& settings() const { return settings_; }
    /// Tiles holding polygons, and their polygons (for tests and tools).
    int tileCount() const;
    int polyCount() const;

    /// Adds a carving box: center and half extents in world metres, turned by yawRadians about
    /// +y (right-handed). The carved area is the box widened by the agent radius; it cuts the
    /// floor lying between an agent height below the box and a little above its top. Returns 0 when
    /// the obstacle slots are exhausted or the box is degenerate. The carve is applied by Update()
    /// (queries call it themselves).
    ObstacleId AddBoxObstacle(glm::vec3 center, glm::vec3 halfExtents, float yawRadians = 0.0f);
    /// Moves or resizes an existing obstacle; false when id is unknown or the new box is refused
    /// (the obstacle is then removed).
    bool MoveBoxObstacle(ObstacleId id, glm::vec3 center, glm::vec3 halfExtents, float yawRadians = 0.0f);
    /// Removes an obstacle; false when id is unknown.
    bool RemoveObstacle(ObstacleId id);
    /// Obstacles currently registered (a refused queued move unregisters its obstacle).
    int obstacleCount() const { return static_cast<int>(obstacles_.size()); }
    bool hasObstacle(ObstacleId id) const { return obstacles_.count(id) != 0; }

    /// Queues a move of an existing obstacle, carved by a later CarveQueuedMoves (or the next
    /// build); until then the obstacle stays carved where it was and queries do not wait for it.
    /// A later move of the same obstacle replaces the queued one and keeps its place in the
    /// queue. False when id is unknown or the box is not finite (nothing is queued).
    bool QueueMove(ObstacleId id, glm::vec3 center, glm::vec3 halfExtents, float yawRadians = 0.0f);
    /// Carves queued moves, oldest first, spending tilesPerCall tile rebuilds per call on
    /// average: a move is carved when the budget is not in debt and then charges the tiles it
    /// rebuilds. The debt is capped at maxDebt tiles, so a move waits at most
    /// ceil(maxDebt / tilesPerCall) calls behind the one carved before it.
    void CarveQueuedMoves(float tilesPerCall, float maxDebt);
    /// Moves waiting in the queue.
    int queuedMoveCount() const { return static_cast<int>(queue_.size()); }
    /// Tiles rebuilt since the mesh was made (whole builds included), for tools and tests.
    long tileBuildCount() const;

    /// Rebuilds the tiles touched by obstacle changes since the last call (queued moves wait).
    void Update();
    /// Grows each time the polygons change (build, obstacle carve or removal): a stored polygon
    /// ref from an older revision may be stale.
    std::uint32_t revision() const { return revision_; }
    /// Grows with every whole build or clear only: refs of an older one mean nothing, while
    /// a carve leaves the refs of untouched tiles valid (Detour tells which with isValidPolyRef).
    std::uint32_t buildRevision() const { return buildRevision_; }

    /// Nearest point on the mesh within the query extents around point; false when none.
    bool FindNearest(glm::vec3 point, Location& out);
    /// Nearest point on the mesh within a box of the given half extents around point. The last
    /// answer is kept until the polygons change: a crowd chasing one target asks for the same
    /// spot once per agent each frame.
    bool FindNearest(glm::vec3 point, glm::vec3 halfExtents, Location& out);
    /// Path from one point to another, written into path; returns its status.
    NavMeshPathStatus CalculatePath(glm::vec3 from, glm::vec3 to, NavMeshPath& path);
    /// Path between two polygons already located (refs from the current revision).
    NavMeshPathStatus CalculatePath(const Location& from, const Location& to, NavMeshPath& path);

    /// Polygon corridor from one located point to another (refs from the current revision):
    /// writes count polygon refs to the front of polys (grown as needed, never shrunk) and the
    /// point the corridor ends at (the target, or the nearest point of the last polygon when
    /// partial). Returns the status; count is 0 when invalid.
    NavMeshPathStatus FindCorridor(const Location& from, const Location& to,
                                   std::vector<std::uint32_t>& polys, int& count, glm::vec3& end);

    /// Detour objects for the agents' corridors; null when no mesh is built.
    dtNavMesh* detourNavMesh() { return navMesh_; }
    dtNavMeshQuery* detourQuery() { return query_; }
    const dtQueryFilter& detourFilter() const { return *filter_; }

private:
    struct Obstacle {
        glm::vec3 center, halfExtents;
        float yaw;
        std::vector<unsigned int> pieces;
        bool queued = false;  // a move to the next box waits in queue_
        glm::vec3 nextCenter{0.0f}, nextHalfExtents{0.0f};
        float nextYaw = 0.0f;
    };
    /// Takes the queued box as the obstacle's own and leaves the queue.
    void AdoptQueued(ObstacleId id, Obstacle& obstacle);
    /// Tiles a carve of the obstacle's queued box rebuilds: those of the old and the new box.
    int TilesOfQueuedMove(const Obstacle& obstacle) const;
    bool AddPieces(Obstacle& obstacle);
    void RemovePieces(Obstacle& obstacle);
    bool AddPiece(glm::vec3 center, glm::vec3 halfExtents, float yaw, int depth,
                  std::vector<unsigned int>& out);
    bool Fail(const std::string& message);
    void FreeDetour();

    NavMeshBuildSettings settings_;
    std::string error_;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtTileCache* tileCache_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    struct Helpers;
    std::unique_ptr<Helpers> helpers_;
    std::unordered_map<ObstacleId, Obstacle> obstacles_;
    std::vector<ObstacleId> queue_;  // queued moves, oldest first
    float carveBudget_ = 0.0f;       // tile rebuilds CarveQueuedMoves may spend (< 0: in debt)
    ObstacleId nextObstacle_ = 1;
    int pendingRequests_ = 0;
    int requestLimit_ = 64;
    std::uint32_t revision_ = 0;
    std::uint32_t buildRevision_ = 0;
    std::vector<std::uint32_t> polyScratch_;
    int polyCount_ = 0;
    /// FindNearest's last question and answer, valid for the revision it was asked in.
    struct NearestAsked {
        float point[3], halfExtents[3];
        std::uint32_t revision = 0;
        bool valid = false;
        bool found = false;
        Location at;
    } lastNearest_;
};

}  // namespace platform
