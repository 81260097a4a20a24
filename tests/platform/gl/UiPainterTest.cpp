/*
 * Lays out UI elements on a canvas and checks the pixels that UiPainter makes of them. The painter
 * is registered with the render system, so it runs within each Draw and picks up whatever a test
 * changed since the last one. One canvas unit is one pixel and rectangles are placed from the
 * bottom left, so the numbers given to MakeRect serve directly as pixel coordinates. The camera
 * clears to black, which lets the tests treat bright pixels as UI.
 */
#include <gtest/gtest.h>

#include "PixelTest.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/PngFile.h"
#include "platform/gl/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace brelka::test {
namespace {

using platform::Rect;
using platform::Vector2;

// The font must be installed on the machine: without it SetUp fails for every test of this
// fixture. It also has to cover the Chinese characters used below.
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class UiPainterTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // A fatal failure in the base SetUp does not end this function, and without the return the
        // code below would use a null system_.
        if (HasFatalFailure())
            return;
        std::string error;
        glyphs_ = platform::GlyphAtlas::Open(kFont, error);
        ASSERT_TRUE(glyphs_) << error;
        textures_ = std::make_unique<platform::GlTextureCache>(world());
        painter_ = std::make_unique<platform::UiPainter>(world(), *glyphs_, *textures_);
        platform::UiPainter* p = painter_.get();
        // The callback holds a bare pointer, so the painter has to live as long as the render
        // system may draw.
        system_->AddPainter([p](platform::SpriteBatch& b) { p->Paint(b); });
        MakeCamera({0, 0, 0, 1});
        platform::GameObject* go = Make("Canvas");
        go->AddComponent<platform::RectTransform>();
        canvas_ = go->AddComponent<platform::Canvas>();
        // One canvas unit per pixel.
        canvas_->referenceResolution = {kSize, kSize};
    }
    void TearDown() override {
        // The base goes first because it detaches the render system and ends the world, after
        // which no frame can call the painter. The painter then goes before the texture cache and
        // glyph atlas it was built on.
        PixelTest::TearDown();
        painter_.reset();
        textures_.reset();
        glyphs_.reset();
    }

    /// A rectangle in canvas units from the bottom left.
    platform::RectTransform* MakeRect(const std::string& name, Rect r) {
        platform::GameObject* go = Make(name);
        go->transform()->SetParent(canvas_->transform(), false);
        auto* rect = go->AddComponent<platform::RectTransform>();
        // With anchors and pivot all at the lower left, the anchored position is the rectangle's
        // own lower left corner and the size delta is its plain size.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({r.x, r.y});
        rect->SetSizeDelta({r.width, r.height});
        return rect;
    }
    platform::Text* MakeText(const std::string& s, Rect r, int size, platform::TextAnchor anchor) {
        auto* text = MakeRect("Text", r)->gameObject()->AddComponent<platform::Text>();
        text->SetText(s);
        text->fontSize = size;
        text->alignment = anchor;
        return text;
    }
    // The threshold leaves out the faint edge pixels of smoothed glyphs.
    static bool Lit(const Rgba& p) { return p.r > 60 || p.g > 60 || p.b > 60; }

    std::unique_ptr<platform::GlyphAtlas> glyphs_;
    std::unique_ptr<platform::GlTextureCache> textures_;
    std::unique_ptr<platform::UiPainter> painter_;
    platform::Canvas* canvas_ = nullptr;
};

TEST_F(UiPainterTest, ATextDrawsGlyphPixelsInsideItsRectangleAndNoneOutside) {
    // Longer than the rectangle holds: it wraps, and the lines below the box are cut off.
    const Rect box{18, 40, 60, 20};
    MakeText("得分 Score 金币 升级 下一关 重新开始", box, 16, platform::TextAnchor::UpperLeft);
    Draw();
    const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
    const int x1 = x0 + static_cast<int>(box.width), y1 = y0 + static_cast<int>(box.height);
    const int inside = Count(x0, y0, x1, y1, Lit);
    const int all = Count(0, 0, kSize, kSize, Lit);
    EXPECT_GT(inside, 40);
    // Equal counts mean that not one lit pixel lies outside the box; the check above keeps an
    // empty picture from passing.
    EXPECT_EQ(all, inside);
}

TEST_F(UiPainterTest, AlignmentPlacesTheTextInItsPartOfTheRectangle) {
    const Rect box{8, 8, 80, 80};
    platform::Text* text = MakeText("字", box, 20, platform::TextAnchor::UpperLeft);
    struct Case {
        platform::TextAnchor anchor;
        float fx, fy;  // expected centre, as fractions of the box from its bottom left
    };
    // A glyph of size 20 in a corner has its centre about 10 units in, or 0.12 of the 80 unit box.
    // For UpperLeft that expects x at 8 + 9.6 = 17.6.
    const Case cases[] = {{platform::TextAnchor::UpperLeft, 0.12f, 0.88f},
                          {platform::TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {platform::TextAnchor::LowerRight, 0.88f, 0.12f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToString(c.anchor));
        text->alignment = c.anchor;
        Draw();
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Lit(Pixel(x, y)))
                    sx += x, sy += y, ++n;
        // Guards the divisions below, which give the centre of the lit pixels. The tolerance of 7
        // allows for ink that is not centred in its line, and is still far below the 30 pixels
        // between neighbouring cases.
        ASSERT_GT(n, 10);
        EXPECT_NEAR(sx / n, box.x + box.width * c.fx, 7);
        EXPECT_NEAR(sy / n, box.y + box.height * c.fy, 7);
    }
}

TEST_F(UiPainterTest, AFilledImageShowsOnlyItsShare) {
    auto* image = MakeRect("Bar", {10, 40, 76, 16})->gameObject()->AddComponent<platform::Image>();
    image->color = {1, 0, 0, 1};
    image->type = platform::ImageType::Filled;
    for (float fill : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(fill);
        image->SetFillAmount(fill);
        Draw();
        // Row 48 runs through the middle of the bar, so the count is its visible length: a fill of
        // 0.25 gives 19 of 76 pixels.
        EXPECT_NEAR(Count(0, 48, kSize, 49, [](const Rgba& p) { return IsColor(p, 255, 0, 0); }), 76 * fill,
                    1);
    }
}

TEST_F(UiPainterTest, ASpriteShowsItsPartOfTheAtlasImageTheRightWayUp) {
    // A 4 x 2 image: the left sprite is red over green, the right one is all blue.
    const std::uint8_t R[4] = {255, 0, 0, 255}, G[4] = {0, 255, 0, 255}, B[4] = {0, 0, 255, 255};
    std::vector<std::uint8_t> rgba;
    // The upper row is written first: two red and two blue pixels, then two green and two blue.
    for (const std::uint8_t* p : {R, R, B, B, G, G, B, B})
        rgba.insert(rgba.end(), p, p + 4);
    std::string error;
    ASSERT_TRUE(platform::WritePng(dataDir() / "atlas.png", 4, 2, rgba, error)) << error;
    // The atlas names its image by a relative path, which is looked up under the asset roots, so
    // the folder just written to has to be one.
    world().application().SetAssetRoots({dataDir()});
    auto atlas = platform::SpriteAtlas::Parse(
        R"({"image": "atlas.png", "size": [4, 2], "sprites": {"flag": [0, 0, 2, 2], "sky": [2, 0, 2, 2]}})",
        "atlas.json");
    ASSERT_TRUE(atlas.atlas) << atlas.error;
    auto* image = MakeRect("Flag", {16, 16, 64, 64})->gameObject()->AddComponent<platform::Image>();
    image->SetSprite(atlas.atlas->GetSprite("flag"));
    // Each image pixel is stretched over 32 screen pixels, so colours blend between the pixel
    // centres at y 32 and 64. Rows 74 and 22 lie outside that band, and column 48 is well away
    // from the blue neighbour.
    Draw();
    // Linear filtering blends across the middle row only.
    EXPECT_TRUE(IsColor(Pixel(48, 74), 255, 0, 0, 8));
    EXPECT_TRUE(IsColor(Pixel(48, 22), 0, 255, 0, 8));
    image->SetSprite(atlas.atlas->GetSprite("sky"));
    Draw();
    EXPECT_TRUE(IsColor(Pixel(48, 48), 0, 0, 255, 8));
}

TEST_F(UiPainterTest, ARadialFillShowsAPieClockwiseFromTheTop) {
    auto* image = MakeRect("Clock", {16, 16, 64, 64})->gameObject()->AddComponent<platform::Image>();
    image->color = {1, 0, 0, 1};
    image->type = platform::ImageType::Filled;
    image->fillMethod = platform::FillMethod::Radial360;
    auto red = [](const Rgba& p) { return IsColor(p, 255, 0, 0); };
    struct Case {
        float fill;
        bool upperRight, lowerRight, lowerLeft, upperLeft;  // quadrants shown
    };
    // The columns follow the clock from the top, so each further quarter of fill adds the next
    // quadrant to the right.
    const Case cases[] = {{0.25f, true, false, false, false},
                          {0.5f, true, true, false, false},
                          {0.75f, true, true, true, false},
                          {1.0f, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        image->SetFillAmount(c.fill);
        Draw();
        // Sample the middle of each quadrant, away from the cut lines.
        EXPECT_EQ(red(Pixel(64, 64)), c.upperRight);
        EXPECT_EQ(red(Pixel(64, 32)), c.lowerRight);
        EXPECT_EQ(red(Pixel(32, 32)), c.lowerLeft);
        EXPECT_EQ(red(Pixel(32, 64)), c.upperLeft);
        // A quarter of the 64 x 64 square is 1024 pixels. The allowance of 128 covers pixels along
        // the two cut lines that may fall to either side.
        EXPECT_NEAR(Count(16, 16, 80, 80, red), 64 * 64 * c.fill, 64 * 2);
    }
}

TEST_F(UiPainterTest, APressedButtonDarkensItsGraphicUntilReleased) {
    Make("EventSystem")->AddComponent<platform::EventSystem>();
    platform::RectTransform* rect = MakeRect("Button", {20, 20, 56, 56});
    auto* image = rect->gameObject()->AddComponent<platform::Image>();
    image->color = {1, 1, 1, 1};
    auto* button = rect->gameObject()->AddComponent<platform::Button>();
    button->targetGraphic = image;
    auto centre = [&] { return Pixel(48, 48); };
    Draw();
    EXPECT_TRUE(IsColor(centre(), 255, 255, 255));
    // The pointer is placed on the same point that centre reads, inside the button's 20 to 76
    // range. The step within Draw sees the press, so the tint must show in that very frame.
    world().scriptedInput().SetMouse({48, 48}, true);
    Draw();
    // White times the tint, cut down to a whole number; the default tolerance of IsColor absorbs a
    // different rounding on the GL side.
    const int dark = static_cast<int>(255 * platform::UiPainter::kPressedTint);
    EXPECT_TRUE(IsColor(centre(), dark, dark, dark));
    world().scriptedInput().SetMouse({48, 48}, false);
    Draw();
    EXPECT_TRUE(IsColor(centre(), 255, 255, 255));
}

}  // namespace
}  // namespace brelka::test
