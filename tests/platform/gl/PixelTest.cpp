/*
 * Gives each test its own offscreen window, GL renderer and render system, and helpers that fill
 * the world, step it and look at the result. Draw has to run before Pixel, which reads the buffer
 * that Draw filled, so a change to the scene shows up only after the next Draw.
 */
#include "PixelTest.h"

#include <cstdlib>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace brelka::test {

bool IsColor(const Rgba& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

void PixelTest::SetUp() {
    platform::WindowOptions options;
    options.width = options.height = kSize;
    options.offscreen = true;
    std::string error;
    window_ = platform::GlWindow::Open(options, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = platform::GlRenderer::Create(window_->gles(), error);
    ASSERT_TRUE(renderer_) << error;
    // The world takes the size of the real drawable, so that camera projections and the pixels
    // read back use the same scale.
    world().screen().width = window_->drawableWidth();
    world().screen().height = window_->drawableHeight();
    system_ = &world().AddSystem<platform::RenderSystem>(world());
    system_->Attach(*renderer_);
}

void PixelTest::TearDown() {
    // The pointer is still null when SetUp stopped at a failed assertion. Otherwise the system
    // must let go of the renderer before that is destroyed, and the renderer goes before the
    // window whose GL functions it was given.
    if (system_)
        system_->Detach();
    WorldTest::TearDown();
    renderer_.reset();
    window_.reset();
}

void PixelTest::Draw() {
    world().Step();
    renderer_->ReadPixels(pixels_);
}

Rgba PixelTest::Pixel(int x, int y) const {
    const int w = renderer_->width(), h = renderer_->height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return {-1, -1, -1, -1};
    // The buffer starts with the top row while y counts from the bottom, so the row is flipped. In
    // a 96 x 96 frame, pixel (0, 0) starts at byte 95 * 96 * 4 = 36480.
    const std::size_t i =
        (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

platform::Camera* PixelTest::MakeCamera(platform::Color background) {
    platform::GameObject* go = Make("Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<platform::Camera>();
    camera->backgroundColor = background;
    camera->fieldOfView = 30;
    return camera;
}

platform::Renderer* PixelTest::MakeRenderer(const std::string& mesh, const std::string& shader,
                                            platform::Vector3 position, platform::Vector3 scale) {
    platform::GameObject* go = Make(mesh);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<platform::Renderer>();
    r->mesh = mesh;
    r->SetMaterial(std::make_shared<platform::Material>(mesh, shader));
    return r;
}

}  // namespace brelka::test
