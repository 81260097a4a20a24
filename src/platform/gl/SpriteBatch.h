// Screen-space quads for the user interface and texts, drawn in the order added, one draw call
// per run of quads that share a texture. Positions in pixels from the bottom left of the
// framebuffer. Storage is kept between frames.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/MeshData.h"

namespace platform {

class SpriteBatch {
public:
    /// A run of quads with one texture (0: plain colour).
    struct Run {
        unsigned texture = 0;
        int firstQuad = 0;
        int quadCount = 0;
    };

    void Clear();
    /// A quad covering `rect` (pixels) showing the `uv` part of the texture, tinted by colour.
    void Add(unsigned texture, const Rect& rect, const Rect& uv, const Color& color);
    /// A triangle (pixels) with its texture coordinates, drawn as a quad with a repeated corner.
    void AddTriangle(unsigned texture, const Vector2 (&p)[3], const Vector2 (&uv)[3], const Color& color);
    /// A quad of plain colour.
    void AddFill(const Rect& rect, const Color& color) { Add(0, rect, {0, 0, 1, 1}, color); }

    /// Four vertices per quad: position (x, y, opacity), normal = colour, uv.
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace platform
