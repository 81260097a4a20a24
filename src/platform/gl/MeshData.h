// Triangle meshes on the CPU side, before they are uploaded: what the primitive builder and the
// model loader produce and the mesh cache uploads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// One vertex: object-space position (metres), unit normal, texture coordinate (0..1).
struct MeshVertex {
    Vector3 position{0};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0};
};

/// An indexed triangle list; counter-clockwise faces are the front (seen from outside).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    bool empty() const { return indices.empty(); }
    /// Appends another mesh placed by a transform (normals follow the rotation and scale).
    void Append(const MeshData& other, const Matrix4x4& placement);
    /// Half the size of the axis-aligned box around the vertices, about the origin.
    Vector3 HalfExtents() const;
};

}  // namespace platform
