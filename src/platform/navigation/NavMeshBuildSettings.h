// Parameters of a navigation-mesh build: the agent it is built for and the voxel grid.
#pragma once

#include "platform/navigation/NavGlm.h"

namespace platform {

/// How a navigation mesh is voxelised, tiled and sized. Lengths in metres, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;     ///< Walls and carved obstacles keep this far from the mesh edge.
    float agentHeight = 2.0f;     ///< Minimum free height above walkable floor.
    float agentMaxClimb = 0.4f;   ///< Highest step an agent walks up.
    float agentMaxSlope = 45.0f;  ///< Steepest walkable slope, degrees in [0, 90).
    float cellSize = 0.2f;        ///< Horizontal voxel size (> 0).
    float cellHeight = 0.1f;      ///< Vertical voxel size (> 0).
    /// Tile edge in cells; tileSize + 2 * border must stay <= 255. A moved obstacle rebuilds
    /// every tile it touches, so small tiles carve faster, but they lengthen every agent's
    /// corridor: in a walled arena 8 m tiles already cost the crowd more than a pushed crate.
    int tileSize = 48;
    float edgeMaxLength = 12.0f;  ///< Longest polygon edge along walls.
    float edgeMaxError = 1.3f;    ///< Contour simplification tolerance, in cells.
    int maxObstacles = 512;       ///< Tile-cache obstacle slots (large boxes take several).
    /// Half size of the box searched around a query point for the nearest polygon.
    glm::vec3 queryHalfExtents{2.0f, 2.0f, 2.0f};
};

}  // namespace platform
