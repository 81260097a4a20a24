// Static geometry handed to a navigation-mesh build: world-space triangles, each walkable or
// blocking.
#pragma once

#include <vector>

#include "platform/navigation/NavGlm.h"

namespace platform {

/// Triangle soup in world space. Walkable triangles become floor where their slope allows;
/// blocking ones only cut the floor they stand on or hang over.
class NavMeshInput {
public:
    /// Adds triangles given by index triples into vertices (indices out of range are skipped
    /// and counted in skippedTriangles()). A walkable floor triangle must face up (+y).
    void AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                      bool walkable = true);
    /// Adds the six faces of a box, outward facing, transformed by localToWorld.
    /// center and size are in the box's local space.
    void AddBox(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size, bool walkable = true);
    /// Adds an axis-aligned box.
    void AddBox(glm::vec3 center, glm::vec3 size, bool walkable = true);

    /// Removes all geometry.
    void Clear();

    /// Flat x, y, z vertex array.
    const std::vector<float>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    /// One walkable flag per triangle.
    const std::vector<unsigned char>& walkable() const { return walkable_; }
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int triangleCount() const { return static_cast<int>(walkable_.size()); }
    /// Triangles rejected by AddTriangles for bad indices.
    int skippedTriangles() const { return skipped_; }
    bool empty() const { return walkable_.empty(); }
    /// World bounds of all vertices; both zero when empty.
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }

private:
    int AddVertex(glm::vec3 v);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<unsigned char> walkable_;
    glm::vec3 min_{0.0f}, max_{0.0f};
    int skipped_ = 0;
};

}  // namespace platform
