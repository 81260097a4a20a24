// Feeds the GL core each frame: gathers the enabled renderers, trails and particle effects of
// the world into a frame list (kept and reused), then draws it once per camera (base cameras
// by depth, each followed by its overlay stack), then the screen-space painters (user
// interface). Only windowed worlds add it; it needs the GL context of its renderer.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/WorldSystem.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/SpriteBatch.h"

namespace platform {

class Camera;
class GlRenderer;
class Material;
class Renderer;
class RenderRegistry;
class TrailRenderer;
class World;

class RenderSystem final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Rendering; }
    /// Draws screen-space quads after the cameras, in pixels of the framebuffer.
    using Painter = std::function<void(SpriteBatch&)>;

    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Draws through this renderer from now on (it must stay alive until Detach).
    void Attach(GlRenderer& renderer);
    /// Stops drawing (the renderer is going away) and drops the painters; frames then draw
    /// nothing.
    void Detach();
    GlRenderer* renderer() const { return renderer_; }

    /// Painters run in the order added, every frame, until Detach.
    void AddPainter(Painter painter) { painters_.push_back(std::move(painter)); }

    /// Draws the frame now (Render() does it in the world's render phase).
    void DrawFrame();
    void Render() override { DrawFrame(); }

    /// Metres of the floor under blob shadows (world y).
    float groundHeight = 0;
    /// Draw blob shadows under lit objects.
    bool shadows = true;

    /// Items gathered last frame (before per-camera culling), for diagnostics.
    int gatheredItems() const { return static_cast<int>(gathered_.size()); }
    /// Renderers of the last frame whose mesh name is neither a primitive nor a model.
    int unresolvedMeshes() const { return unresolved_; }

private:
    struct Slot {
        std::string mesh;
        int meshId = -1;
        std::string shader;
        ShaderKind kind = ShaderKind::Lit;
        Handle<Renderer> owner;
        TrailRenderer* trail = nullptr;
    };
    struct Gathered {
        int layer;
        DrawPass pass;
        ShaderKind kind;
        int meshId;
        InstanceData instance;
    };
    struct TrailRef {
        int layer;
        TrailRenderer* trail;
        Vector4 color;
    };

    void Gather();
    void GatherRenderer(Renderer& r);
    void GatherParticles();
    void DrawCamera(Camera& camera, bool clearColor);
    void BuildTrails(const Camera& camera, int mask);
    Slot& SlotFor(Renderer& r);

    World& world_;
    GlRenderer* renderer_ = nullptr;
    RenderRegistry& registry_;
    std::vector<Gathered> gathered_;
    std::vector<TrailRef> trails_;
    std::vector<Camera*> baseCameras_;
    DrawList list_;
    SpriteBatch sprites_;
    std::vector<Painter> painters_;
    std::unordered_map<const Renderer*, Slot> slots_;
    int unresolved_ = 0;
    int quadMesh_ = -1;
    int discMesh_ = -1;
};

}  // namespace platform
