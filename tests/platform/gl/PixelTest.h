// A world drawn offscreen: a small hidden window on SDL's offscreen driver, the GL renderer
// and the render system, and the pixels of the last frame to look at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/RenderSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/GlWindow.h"
#include "support/WorldTest.h"

namespace brelka::test {

struct Rgba {
    int r, g, b, a;
};

class PixelTest : public WorldTest {
protected:
    static constexpr int kSize = 96;

    void SetUp() override;
    void TearDown() override;

    /// Steps one frame (which draws) and reads its pixels.
    void Draw();
    /// A pixel of the last frame, origin bottom left as the engine counts.
    Rgba Pixel(int x, int y) const;
    /// Pixels of the last frame inside [x0, x1) x [y0, y1) for which pred holds.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pred(Pixel(x, y)) ? 1 : 0;
        return n;
    }

    /// A perspective camera at (0, 0, -10) looking along +z, over the whole screen.
    platform::Camera* MakeCamera(platform::Color background = {0, 0, 1, 1});
    /// A renderer of a mesh with a new material of that shader.
    platform::Renderer* MakeRenderer(const std::string& mesh, const std::string& shader,
                                     platform::Vector3 position, platform::Vector3 scale = {1, 1, 1});
    /// Where a world point lands on the screen (pixels), by the camera's own projection.
    static platform::Vector3 ScreenOf(const platform::Camera& camera, platform::Vector3 world) {
        return camera.WorldToScreenPoint(world);
    }

    std::unique_ptr<platform::GlWindow> window_;
    std::unique_ptr<platform::GlRenderer> renderer_;
    platform::RenderSystem* system_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

bool IsColor(const Rgba& p, int r, int g, int b, int tolerance = 2);

}  // namespace brelka::test
