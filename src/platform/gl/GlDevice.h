// The GL state the renderer sets, cached so that a frame changes only what differs, and counted
// so that a benchmark can see draw calls and state changes per frame.
#pragma once

#include "platform/core/Math.h"

namespace platform {

/// Counters of one frame (reset by GlDevice::BeginFrame).
struct GlFrameStats {
    int drawCalls = 0;
    /// Program, vertex array, blend, depth and cull changes actually sent to GL.
    int stateChanges = 0;
    int instances = 0;
    int triangles = 0;
};

enum class GlBlend { Off, Alpha, Additive };

class GlDevice {
public:
    /// Starts a frame's counters and forgets the cached state (another user of the context,
    /// such as the debug GUI, may have changed it).
    void BeginFrame();
    void Invalidate();

    void UseProgram(unsigned program);
    void BindVertexArray(unsigned vao);
    void SetBlend(GlBlend blend);
    void SetDepth(bool test, bool write);
    void SetCull(bool cull);
    /// Viewport and scissor to the same pixel rectangle (origin bottom left).
    void SetViewport(int x, int y, int width, int height);
    /// Clears the viewport's pixels: colour (when given) and depth.
    void Clear(const Color* color, bool depth);

    void DrawElementsInstanced(int indexCount, int instances);
    void DrawTriangles(int first, int vertexCount);

    const GlFrameStats& stats() const { return stats_; }

private:
    GlFrameStats stats_;
    unsigned program_ = ~0u;
    unsigned vao_ = ~0u;
    int blend_ = -1;
    int depth_ = -1;
    int cull_ = -1;
};

}  // namespace platform
