// The GL core: device state, mesh cache, one program per shader kind, and the drawing of a
// camera's draw list in batches, one instanced draw call per run of equal pass, kind and
// mesh. It knows no scene type; the render system feeds it. Needs a current GL 3.3 core or
// GLES 3.0 context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlShaderLibrary.h"

namespace platform {

class SpriteBatch;

/// Where and how one camera draws.
struct CameraView {
    Matrix4x4 viewProjection{1};
    Vector3 right{1, 0, 0};                   ///< World direction of screen right.
    Vector3 up{0, 1, 0};                      ///< World direction of screen up.
    Vector3 forward{0, 0, 1};                 ///< World direction the camera looks.
    int x = 0, y = 0, width = 0, height = 0;  ///< Viewport, pixels from the bottom left.
    bool clearColor = true;                   ///< Fill the viewport with background first (base cameras).
    Color background{0, 0, 0, 1};
};

class GlRenderer {
public:
    /// Null with a reason when the context cannot run the programs.
    static std::unique_ptr<GlRenderer> Create(bool gles, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    GlMeshCache& meshes() { return *meshes_; }
    GlDevice& device() { return device_; }
    const GlFrameStats& stats() const { return device_.stats(); }

    /// Starts a frame on a framebuffer of this many pixels.
    void BeginFrame(int width, int height);
    /// Draws one camera's list (sorting it first).
    void DrawView(const CameraView& view, DrawList& list);
    /// Draws screen-space sprites over everything, in pixels of the whole framebuffer.
    void DrawSprites(const SpriteBatch& batch);
    /// The framebuffer's pixels as RGBA rows from the top, into a buffer sized for them.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GlRenderer() = default;
    void UploadInstances(const DrawList& list);
    void UseProgram(ShaderKind kind, const CameraView& view, const Matrix4x4& viewProjection);

    GlDevice device_;
    std::unique_ptr<GlShaderLibrary> shaders_;
    std::unique_ptr<GlMeshCache> meshes_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    unsigned streamVao_ = 0;            // trails and sprites: plain vertices, no instances
    unsigned streamBuffer_ = 0;
    std::size_t streamCapacity_ = 0;  // bytes
    unsigned spriteIndexBuffer_ = 0;
    unsigned whiteTexture_ = 0;  // what untextured sprites sample
    std::vector<InstanceData> instances_;
    std::uint32_t programsSet_ = 0;  // kinds whose uniforms this view has set
    int width_ = 0, height_ = 0;
};

}  // namespace platform
