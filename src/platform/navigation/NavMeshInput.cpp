#include "platform/navigation/NavMeshInput.h"

#include <cmath>

namespace platform {

int NavMeshInput::AddVertex(glm::vec3 v) {
    if (vertices_.empty()) {
        min_ = max_ = v;
    } else {
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavMeshInput::AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                bool walkable) {
    const int count = static_cast<int>(vertices.size());
    const int base = vertexCount();
    for (const glm::vec3& v : vertices) {
        AddVertex(v);
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped_;
            continue;
        }
        triangles_.insert(triangles_.end(), {base + a, base + b, base + c});
        walkable_.push_back(walkable ? 1 : 0);
    }
    if (indices.size() % 3 != 0) {
        ++skipped_;
    }
}

void NavMeshInput::AddBox(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size, bool walkable) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local =
            center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[i] = glm::vec3(localToWorld * glm::vec4(local, 1.0f));
    }
    const glm::vec3 worldCenter = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    // Faces as corner quads; the winding is fixed below from the world-space normal, so a
    // mirrored transform still yields outward faces.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    std::vector<glm::vec3> verts(corners, corners + 8);
    std::vector<int> indices;
    indices.reserve(36);
    for (const auto& f : kFaces) {
        const glm::vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]], d = corners[f[3]];
        const glm::vec3 faceCenter = (a + b + c + d) * 0.25f;
        // Recast's triangle normal is cross(v1 - v0, v2 - v0).
        const glm::vec3 n = glm::cross(b - a, c - a);
        const bool outward = glm::dot(n, faceCenter - worldCenter) >= 0.0f;
        if (outward) {
            indices.insert(indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
        } else {
            indices.insert(indices.end(), {f[0], f[2], f[1], f[0], f[3], f[2]});
        }
    }
    AddTriangles(verts, indices, walkable);
}

void NavMeshInput::AddBox(glm::vec3 center, glm::vec3 size, bool walkable) {
    AddBox(glm::mat4(1.0f), center, size, walkable);
}

void NavMeshInput::Clear() {
    vertices_.clear();
    triangles_.clear();
    walkable_.clear();
    min_ = max_ = glm::vec3(0.0f);
    skipped_ = 0;
}

}  // namespace platform
