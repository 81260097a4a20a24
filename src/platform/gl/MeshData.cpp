/*
 * Merges placed meshes into one and measures a mesh's reach from the origin.
 */
#include "platform/gl/MeshData.h"

#include <cmath>

namespace platform {

void MeshData::Append(const MeshData& other, const Matrix4x4& placement) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (const MeshVertex& v : other.vertices) {
        MeshVertex out = v;
        out.position = Vector3(placement * Vector4(v.position, 1));
        out.normal = Normalized(normalMatrix * v.normal);
        vertices.push_back(out);
    }
    // With 24 vertices here beforehand, index 2 becomes 26.
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
}

// Vertices from x -1 to 3 give 3, not 2.
Vector3 MeshData::HalfExtents() const {
    Vector3 h(0);
    for (const MeshVertex& v : vertices)
        h = glm::max(h, glm::abs(v.position));
    return h;
}

}  // namespace platform
