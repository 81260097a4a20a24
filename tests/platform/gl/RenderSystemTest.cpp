/*
 * Draws small scenes through the render system and judges them by the pixels that come out. A test
 * typically builds a camera and some renderers, calls Draw, then compares single pixels at points
 * found with ScreenOf, or counts matching pixels in an area. Shadows are switched off by the
 * fixture so that unlit colours come out exact, and the shadow test turns them on itself. Each
 * Draw also steps the world, so particles and trails move on between two pictures.
 */
#include <gtest/gtest.h>

#include "PixelTest.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace brelka::test {
namespace {

using platform::Color;
using platform::Vector3;

class RenderSystemTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // A failed assertion in the base SetUp returns from that function only, so this line can
        // be reached with a null system_.
        if (system_)
            system_->shadows = false;
    }
};

bool IsBlue(const Rgba& p) {
    return IsColor(p, 0, 0, 255);
}

TEST_F(RenderSystemTest, ABoxShowsItsBaseColourWhereTheCameraProjectsIt) {
    struct Case {
        Vector3 position;
    };
    const Case cases[] = {{{0, 0, 0}}, {{1.2f, 0.6f, 0}}, {{-1.0f, -1.0f, 1}}};
    platform::Camera* camera = MakeCamera();
    platform::Renderer* box = MakeRenderer("Cube", "Unlit", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    box->material()->SetColor("_BaseColor", {1, 0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToString(c.position));
        box->transform()->SetPosition(c.position);
        Draw();
        const Vector3 at = ScreenOf(*camera, c.position);
        EXPECT_TRUE(IsColor(Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), 255, 0, 0));
        // Away from the box the background shows, and no red strays there.
        const int red = Count(0, 0, kSize, kSize, [](const Rgba& p) { return IsColor(p, 255, 0, 0); });
        // The corner of the face nearest the camera projects widest, so its distance from the
        // centre, plus one pixel for rounding, bounds the box on screen. For the box at the origin
        // that is about 4.6 + 1 pixels, which allows a square of some 12 x 12.
        const Vector3 edge = ScreenOf(*camera, c.position + Vector3(0.25f, 0.25f, -0.25f));
        const float half = std::abs(edge.x - at.x) + 1;
        EXPECT_GT(red, 0);
        EXPECT_LE(red, static_cast<int>((2 * half + 1) * (2 * half + 1)));
        // The sample lies more than a full box width to the right of the centre, and the modulo
        // keeps its column inside the frame.
        EXPECT_TRUE(IsBlue(Pixel(static_cast<int>(at.x + 2 * half + 2) % kSize, static_cast<int>(at.y))));
    }
}

TEST_F(RenderSystemTest, ALitBoxKeepsTheHueOfItsBaseColour) {
    MakeCamera();
    platform::Renderer* box = MakeRenderer("Cube", "Standard", {0, 0, 0}, {2, 2, 2});
    box->material()->SetColor("_BaseColor", {0, 1, 0, 1});
    Draw();
    // The middle of the screen falls on the cube's front face. Lighting may darken the green,
    // hence the loose lower bound, but it must not bring in red or blue.
    const Rgba p = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(p.g, 80);
    EXPECT_LT(p.r, 10);
    EXPECT_LT(p.b, 10);
}

TEST_F(RenderSystemTest, ADissolveShowsLessOfTheObjectAsItsThresholdRises) {
    platform::Camera* camera = MakeCamera();
    platform::Renderer* r = MakeRenderer("Cube", "Dissolve", {0, 0, 0}, {3, 3, 3});
    (void)camera;
    r->material()->SetColor("_MainColor", {1, 1, 1, 1});
    // Whatever is not the blue background counts as part of the object, so the colour the shader
    // gives the remaining pixels does not matter. The undissolved cube covers roughly 63 x 63
    // pixels, well above the 1000 asked for below.
    auto visible = [&](float threshold) {
        r->material()->SetFloat("_Threshold", threshold);
        Draw();
        return Count(0, 0, kSize, kSize, [](const Rgba& p) { return !IsBlue(p); });
    };
    const int whole = visible(0);
    const int half = visible(0.5f);
    const int none = visible(1);
    EXPECT_GT(whole, 1000);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, whole);
    EXPECT_EQ(none, 0);
}

TEST_F(RenderSystemTest, AHealthBarFillsFromTheLeftToItsValue) {
    platform::Camera* camera = MakeCamera({0, 0, 0, 1});
    platform::Renderer* bar = MakeRenderer("Quad", "HealthBar", {0, 0, 0}, {4, 1, 1});
    bar->material()->SetColor("_BaseColor", {0, 1, 0, 1});
    // The quad is scaled to 4 units wide, so its ends are at x -2 and 2. Counting along one row
    // through its middle turns the pixel counts into lengths.
    const float left = ScreenOf(*camera, {-2, 0, 0}).x;
    const float right = ScreenOf(*camera, {2, 0, 0}).x;
    const int row = static_cast<int>(ScreenOf(*camera, {0, 0, 0}).y);
    struct Case {
        float value, target;
    };
    // The full colour reaches the smaller of the two numbers and a paler tint covers the gap
    // between them. On a bar about 72 pixels wide, value 0.25 with target 0.5 gives 18 full pixels
    // and 18 pale ones; equal numbers give no pale part.
    for (const Case c : {Case{0, 0}, Case{0.3f, 0.3f}, Case{0.75f, 0.75f}, Case{1, 1}, Case{0.25f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " target " << c.target);
        bar->material()->SetFloat("_Value", c.value);
        bar->material()->SetFloat("_TargetValue", c.target);
        Draw();
        const int filled = Count(0, row, kSize, row + 1, [](const Rgba& p) { return IsColor(p, 0, 255, 0); });
        // Pale means full green with some red mixed in. Pure green has no red and the black
        // background no green, so neither is counted.
        const int pale =
            Count(0, row, kSize, row + 1, [](const Rgba& p) { return p.g == 255 && p.r > 100 && p.r < 255; });
        const float width = right - left;
        EXPECT_NEAR(filled, width * std::min(c.value, c.target), 1.5);
        EXPECT_NEAR(pale, width * std::abs(c.target - c.value), 1.5);
        if (filled > 0) {
            // The lengths alone would also fit a bar that fills from the right; a lit pixel at the
            // left end rules that out.
            EXPECT_TRUE(IsColor(Pixel(static_cast<int>(left) + 1, row), 0, 255, 0));
        }
    }
}

TEST_F(RenderSystemTest, AViewportRectangleLimitsTheCamerasPixels) {
    platform::Camera* leftCam = MakeCamera({0, 0, 1, 1});
    leftCam->rect = {0, 0, 0.5f, 1};
    platform::Camera* rightCam = MakeCamera({0, 1, 0, 1});
    // The rectangle is in fractions of the screen from the bottom left, so this camera covers
    // columns 48 to 95 and rows 24 to 71.
    rightCam->rect = {0.5f, 0.25f, 0.5f, 0.5f};
    // At this distance the camera sees little more than 5 units, so a box 20 units wide fills the
    // left view to its last pixel and the counts can be exact.
    MakeRenderer("Cube", "Unlit", {0, 0, 0}, {20, 20, 1})->material()->SetColor("_BaseColor", {1, 0, 0, 1});
    // Only the left camera sees layer 0; the right one draws its background only.
    rightCam->cullingMask = 0;
    Draw();
    const int h = kSize / 2;
    EXPECT_EQ(Count(0, 0, h, kSize, [](const Rgba& p) { return IsColor(p, 255, 0, 0); }), h * kSize);
    EXPECT_EQ(Count(h, kSize / 4, kSize, 3 * kSize / 4, [](const Rgba& p) { return IsColor(p, 0, 255, 0); }),
              h * h);
    // What neither camera covers stays black.
    EXPECT_EQ(Count(h, 0, kSize, kSize / 4, [](const Rgba& p) { return IsColor(p, 0, 0, 0); }),
              h * kSize / 4);
}

TEST_F(RenderSystemTest, AnOverlayCameraDrawsOverItsBaseWithoutClearingIt) {
    platform::Camera* base = MakeCamera({0, 0, 1, 1});
    platform::Camera* overlay = MakeCamera({1, 1, 1, 1});
    overlay->renderType = platform::CameraRenderType::Overlay;
    ASSERT_TRUE(base->AddToStack(overlay));
    const int uiLayer = 5;
    // A mask has one bit per layer: 1 selects layer 0, where the first box stays, and 1 << 5
    // selects the second box's layer. The green box can therefore reach the screen only through
    // the overlay.
    base->cullingMask = 1;
    overlay->cullingMask = 1 << uiLayer;
    MakeRenderer("Cube", "Unlit", {-1, 0, 0}, {0.5f, 0.5f, 0.5f})
        ->material()
        ->SetColor("_BaseColor", {1, 0, 0, 1});
    platform::Renderer* ui = MakeRenderer("Cube", "Unlit", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    ui->material()->SetColor("_BaseColor", {0, 1, 0, 1});
    ui->gameObject()->SetLayer(uiLayer);
    Draw();
    const Vector3 a = ScreenOf(*base, {-1, 0, 0}), b = ScreenOf(*base, {1, 0, 0});
    EXPECT_TRUE(IsColor(Pixel(static_cast<int>(a.x), static_cast<int>(a.y)), 255, 0, 0));
    EXPECT_TRUE(IsColor(Pixel(static_cast<int>(b.x), static_cast<int>(b.y)), 0, 255, 0));
    // The overlay's own background is white, so blue in the corner shows that it did not clear the
    // picture.
    EXPECT_TRUE(IsBlue(Pixel(2, 2)));
    // Not stacked, the overlay draws nothing at all.
    base->RemoveFromStack(overlay);
    Draw();
    EXPECT_TRUE(IsBlue(Pixel(static_cast<int>(b.x), static_cast<int>(b.y))));
}

TEST_F(RenderSystemTest, InstancesOfOneMeshAndShaderShareOneDrawCall) {
    MakeCamera();
    // Each call adds to the renderers already in the world, so the second one, with 190, draws 200
    // in total. Each renderer has a material of its own with its own colour, so sharing a call has
    // to go by mesh and shader and not by material object.
    auto drawCallsFor = [&](int count) {
        for (int i = 0; i < count; ++i) {
            platform::Renderer* r = MakeRenderer(
                "Capsule", "Standard", {static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)},
                {0.3f, 0.3f, 0.3f});
            r->material()->SetColor("_BaseColor", {i * 0.01f, 0.5f, 0.5f, 1});
        }
        Draw();
        return renderer_->stats().drawCalls;
    };
    const int few = drawCallsFor(10);
    const int many = drawCallsFor(190);
    EXPECT_EQ(few, 1);
    EXPECT_EQ(many, 1);
    EXPECT_EQ(renderer_->stats().instances, 200);
}

TEST_F(RenderSystemTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
    MakeCamera();
    platform::Renderer* r = MakeRenderer("Sphere", "Unlit", {0, 0, 0}, {2, 2, 2});
    r->material()->SetColor("_BaseColor", {1, 0, 0, 1});
    // Draws a fresh frame before counting, so each check below sees the state set just before it.
    auto redPixels = [&] {
        Draw();
        return Count(0, 0, kSize, kSize, [](const Rgba& p) { return IsColor(p, 255, 0, 0); });
    };
    EXPECT_GT(redPixels(), 100);
    r->SetEnabled(false);
    EXPECT_EQ(redPixels(), 0);
    // Enabled again before the object is made inactive, so that the next zero has a single cause.
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(redPixels(), 0);
    r->gameObject()->SetActive(true);
    world().Destroy(r->gameObject());
    // The helper draws once more, so the count is taken on the second frame after Destroy.
    Draw();
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(RenderSystemTest, ParticlesAndTrailsLeaveLightBehind) {
    MakeCamera({0, 0, 0, 1});
    platform::GameObject* fx = Make("Sparks");
    auto* ps = fx->AddComponent<platform::ParticleSystem>();
    ps->burstCount = 30;
    // Particles and trail are given the same long life, so that both are still there after the ten
    // frames below.
    ps->startLifetime = 5;
    ps->Play();
    platform::GameObject* bullet = Make("Bullet");
    bullet->transform()->SetPosition({-2, -1.5f, 0});
    auto* trail = bullet->AddComponent<platform::TrailRenderer>();
    trail->startWidth = trail->endWidth = 0.4f;
    trail->time = 5;
    trail->SetMaterial(std::make_shared<platform::Material>("Trail", "Unlit"));
    trail->material()->SetColor("_BaseColor", {0, 1, 0, 1});
    // A trail needs movement over several frames: the bullet goes from x -2 to 1.6 in steps of
    // 0.4, with one frame drawn at each stop.
    for (int i = 0; i < 10; ++i) {
        bullet->transform()->SetPosition({-2 + 0.4f * static_cast<float>(i), -1.5f, 0});
        Draw();
    }
    // The two effects are told apart by place and colour. Red light in the upper half comes from
    // the particles, while the trail at y -1.5 lands near row 21, in the lower third, and is green
    // with little red.
    const int lit = Count(0, kSize / 2, kSize, kSize, [](const Rgba& p) { return p.r > 40; });
    const int trailPixels = Count(0, 0, kSize, kSize / 3, [](const Rgba& p) { return p.g > 40 && p.r < 40; });
    EXPECT_GT(lit, 10);
    EXPECT_GT(trailPixels, 10);
    trail->Clear();
    // Neither effect has reached the end of its life, so an empty next frame shows that both were
    // removed at once and not left to fade.
    ps->Stop(true, true);
    Draw();
    EXPECT_EQ(Count(0, 0, kSize, kSize, [](const Rgba& p) { return p.r > 40 || p.g > 40; }), 0);
}

TEST_F(RenderSystemTest, SolidObjectsCastABlobShadowOnTheFloor) {
    system_->shadows = true;
    platform::Camera* camera = MakeCamera({0, 0, 0, 1});
    // From 8 up and 8 back, a pitch of 45 degrees looks straight at the origin.
    camera->transform()->SetPosition({0, 8, -8});
    camera->transform()->SetRotation(platform::Euler(45, 0, 0));
    MakeRenderer("Plane", "Unlit", {0, 0, 0})->material()->SetColor("_BaseColor", {1, 1, 1, 1});
    const Vector3 under = ScreenOf(*camera, {0, 0, 0});
    auto floorUnder = [&] { return Pixel(static_cast<int>(under.x), static_cast<int>(under.y)); };
    // The box does not hide the origin from the camera: the line of sight passes height 3 at z -3,
    // while the box ends at z -0.5. What is read there is the floor.
    platform::Renderer* box = MakeRenderer("Cube", "Unlit", {0, 3, 0}, {1, 1, 1});
    box->material()->SetColor("_BaseColor", {1, 0, 0, 1});
    Draw();
    const Rgba p = floorUnder();
    EXPECT_LT(p.r, 200) << p.r << "," << p.g << "," << p.b << " at " << under.x << "," << under.y << " items "
                        << system_->gatheredItems();
    EXPECT_TRUE(IsColor(p, p.r, p.r, p.r));  // darkened white, not red
    // The same scene without shadows must give back pure white, which ties the darkening to the
    // shadow.
    system_->shadows = false;
    Draw();
    EXPECT_TRUE(IsColor(floorUnder(), 255, 255, 255));

    // A dissolving object's shadow fades with it and is gone once it has dissolved.
    system_->shadows = true;
    // The first box would go on shading the same spot, so it is hidden.
    box->gameObject()->SetActive(false);
    platform::Renderer* dying = MakeRenderer("Cube", "Dissolve", {0, 3, 0}, {1, 1, 1});
    dying->material()->SetColor("_MainColor", {1, 0, 0, 1});
    // Measures how far the floor has dropped below white. A shade above 55 is the same limit as
    // the red below 200 asked of the solid box.
    auto shade = [&](float threshold) {
        dying->material()->SetFloat("_Threshold", threshold);
        Draw();
        return 255 - floorUnder().r;
    };
    const int whole = shade(0);
    const int half = shade(0.5f);
    EXPECT_GT(whole, 55);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, whole);
    EXPECT_EQ(shade(1), 0);
}

}  // namespace
}  // namespace brelka::test
