// Meshes uploaded to GL, each once, found by the name a renderer gives: a primitive (see
// PrimitiveMeshes.h) or, through the model source, a small composed model. Ids are small
// integers, stable for the cache's life.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gl/MeshData.h"

namespace platform {

struct GlMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    /// Half the size of its bounding box, about the origin (metres at scale 1).
    Vector3 halfExtents{0};
};

class GlMeshCache {
public:
    /// Builds a mesh that is not a primitive, or none (then the name draws nothing).
    using ModelSource = std::function<std::optional<MeshData>(std::string_view name)>;

    /// instanceBuffer is bound to each mesh's per-instance attributes at draw time.
    explicit GlMeshCache(unsigned instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    void SetModelSource(ModelSource source) { modelSource_ = std::move(source); }

    /// The id of a mesh by name, uploading it on first use; -1 for an unknown or empty name
    /// (remembered, so an unknown name costs one lookup each later time).
    int Resolve(std::string_view name);
    /// Uploads a mesh under a name of the caller's (replacing none); its id.
    int Add(std::string name, const MeshData& data);
    const GlMesh& Get(int id) const { return meshes_[static_cast<std::size_t>(id)]; }
    /// Points the per-instance attributes of a mesh's vertex array at an offset (bytes) of the
    /// instance buffer. The mesh's vertex array must be bound.
    void BindInstances(std::size_t byteOffset) const;

private:
    unsigned instanceBuffer_;
    ModelSource modelSource_;
    std::vector<GlMesh> meshes_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace platform
