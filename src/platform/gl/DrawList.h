// What one camera draws this frame: mesh instances keyed by pass, shader kind and mesh, plus
// the world-space ribbons of trails. The render system fills it; the GL core sorts it into
// batches and draws each batch with one instanced call. Storage is kept between frames, so a
// steady scene fills it without allocating.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/MeshData.h"
#include "platform/gl/ShaderKind.h"

namespace platform {

/// Drawing order of the batches: opaque surfaces, then shadows, blended, then added light.
enum class DrawPass : std::uint32_t { Opaque = 0, Shadow = 1, Blended = 2, Additive = 3 };

/// Per-instance data as the vertex shader reads it.
struct InstanceData {
    Matrix4x4 model{1};
    Vector4 color{1};
    /// x: "_Threshold" or "_Value"; y: "_TargetValue"; z, w unused.
    Vector4 params{0};
};

struct DrawItem {
    std::uint32_t key = 0;
    std::uint32_t order = 0;  ///< Gathering order, to keep sorting stable.
    InstanceData instance;
};

class DrawList {
public:
    void Clear();
    /// meshId from GlMeshCache (0..65535).
    void Add(DrawPass pass, ShaderKind kind, int meshId, const InstanceData& instance);
    /// Sorts the items so that equal keys are adjacent, in pass order.
    void Sort();

    static DrawPass PassOf(std::uint32_t key) { return static_cast<DrawPass>(key >> 28); }
    static ShaderKind KindOf(std::uint32_t key) { return static_cast<ShaderKind>((key >> 20) & 0xff); }
    static int MeshOf(std::uint32_t key) { return static_cast<int>(key & 0xffff); }

    const std::vector<DrawItem>& items() const { return items_; }
    /// Trail ribbons as triangles (three vertices each): normal = colour, uv.y = opacity.
    std::vector<MeshVertex>& trailVertices() { return trail_; }
    const std::vector<MeshVertex>& trailVertices() const { return trail_; }

private:
    std::vector<DrawItem> items_;
    std::vector<MeshVertex> trail_;
};

}  // namespace platform
