#include "platform/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/gl/DrawList.h"
#include "platform/gl/PrimitiveMeshes.h"

namespace platform {

GlMeshCache::~GlMeshCache() {
    for (GlMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
}

int GlMeshCache::Resolve(std::string_view name) {
    if (name.empty())
        return -1;
    if (auto it = byName_.find(std::string(name)); it != byName_.end())
        return it->second;
    std::optional<MeshData> data = BuildPrimitiveMesh(name);
    if (!data && modelSource_)
        data = modelSource_(name);
    if (!data || data->empty()) {
        byName_.emplace(std::string(name), -1);
        return -1;
    }
    return Add(std::string(name), *data);
}

int GlMeshCache::Add(std::string name, const MeshData& data) {
    GlMesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    m.halfExtents = data.HalfExtents();
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    BindInstances(0);
    glBindVertexArray(0);
    const int id = static_cast<int>(meshes_.size());
    meshes_.push_back(m);
    byName_.emplace(std::move(name), id);
    return id;
}

void GlMeshCache::BindInstances(std::size_t byteOffset) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            3 + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(byteOffset + offsetof(InstanceData, model) + c * sizeof(Vector4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + offsetof(InstanceData, params)));
}

}  // namespace platform
