// Canvas scaling, rectangle layout at two screen sizes, screen-to-local conversion, and a
// cached layout that follows every change.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTest.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransformUtility.h"

namespace brelka::test {
namespace {

using namespace platform;

// Compares each side with a small tolerance, since scaling and anchor fractions leave rounding
// errors. The text in what tells which case failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The reference size is 1080 x 1920. A match of 0 takes the width's ratio and 1 the height's.
// Between them the blend is geometric: at 1080 x 2400 and 0.5 it is sqrt(1 x 1.25) = 1.118034, not
// the plain average 1.125.
TEST_F(UiTest, TheCanvasScaleMatchesWidthHeightOrABlendOfBoth) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},     {540, 960, 0, 0.5f},           {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f}, {1080, 2400, 0.5f, 1.118034f}, {2160, 1920, 0.5f, 1.4142135f},
        {720, 1920, 1, 1},      {720, 1920, 0, 0.6666667f},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        // The screen changes with no frame run afterwards, so the scale must be worked out from
        // the current size when it is asked for.
        world().screen().width = c.width;
        world().screen().height = c.height;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas's size in its own units times its scale must give back the screen in pixels
        // on both axes, whichever axis set the scale.
        EXPECT_NEAR(canvas->size().x * c.scale, c.width, 1e-2f);
        EXPECT_NEAR(canvas->size().y * c.scale, c.height, 1e-2f);
    }
}

TEST_F(UiTest, AnExpandingCanvasKeepsTheWholeReferenceOnScreenAndAShrinkingOneCoversIt) {
    struct Case {
        int width, height;
        ScreenMatchMode mode;
        float scale;
    };
    const Case cases[] = {
        {540, 960, ScreenMatchMode::Expand, 0.5f},      {960, 540, ScreenMatchMode::Expand, 0.28125f},
        {1080, 2400, ScreenMatchMode::Expand, 1},       {1536, 2048, ScreenMatchMode::Expand, 1.0666667f},
        {960, 540, ScreenMatchMode::Shrink, 0.888889f}, {1080, 2400, ScreenMatchMode::Shrink, 1.25f},
    };
    Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = 0.5f;  // not used by either mode
    for (const Case& c : cases) {
        world().screen().width = c.width;
        world().screen().height = c.height;
        canvas->screenMatchMode = c.mode;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " " << ToString(c.mode);
        const bool fits = canvas->size().x >= 1080 - 1e-2f && canvas->size().y >= 1920 - 1e-2f;
        // This holds for Shrink only while its cases differ in shape from the reference. On a 540
        // x 960 screen both ratios are equal and either mode would fit, so such a Shrink case
        // would fail here.
        EXPECT_EQ(fits, c.mode == ScreenMatchMode::Expand) << c.width << "x" << c.height;
    }
}

// On the 1080 x 1920 reference canvas; the pixels at half the screen size are these halved.
struct LayoutCase {
    const char* name;
    // The position is the pivot's offset from its place between the anchors. The size is added to
    // the anchors' span, so a negative one on a stretched axis leaves margins: 1080 - 40 = 1040
    // wide.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // canvas units, origin bottom left
};
// The last case traced: the anchors span x 270 to 810 at y = 960, and the pivot (0, 1) starts at
// the left end of that span. Moved by (5, -5) it stands at (275, 955). It is the top left corner,
// so with a height of 40 the bottom is at 915.
const LayoutCase kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 200}, {50, 30, 980, 200}},
    {"pivot at its lower right",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 0},
     {0, 0},
     {300, 100},
     {240, 960, 300, 100}},
    {"moved stretch", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {5, -5}, {0, 40}, {275, 915, 540, 40}},
};

TEST_F(UiTest, AnchorsPivotsAndSizeDeltasGiveTheCornersAtTwoScreenSizes) {
    Canvas* canvas = MakeCanvas();
    for (const LayoutCase& c : kLayouts) {
        RectTransform* r = MakeRect(canvas, c.name, c.anchorMin, c.position, c.size);
        // MakeRect anchors at a single point with a centre pivot. Changing the far anchor and the
        // pivot afterwards keeps the position and size delta as given, and the expected rectangles
        // rely on that.
        r->SetAnchorMax(c.anchorMax);
        r->SetPivot(c.pivot);
        for (float scale : {1.0f, 0.5f}) {
            world().screen().width = static_cast<int>(1080 * scale);
            world().screen().height = static_cast<int>(1920 * scale);
            const Rect e = c.expected;
            // The same rectangle is expected at both screen sizes, because canvas units do not
            // change with the scale. The corners below are in pixels and do.
            ExpectRect(r->canvasRect(), e, c.name);
            // The corners go round from the bottom left: top left, top right, bottom right.
            // Corners 1 and 3 are checked against 0 and 2, which proves the sides are upright.
            auto corners = r->GetWorldCorners();
            const std::string what = std::string(c.name) + " at scale " + std::to_string(scale);
            EXPECT_NEAR(corners[0].x, e.x * scale, 1e-3f) << what;
            EXPECT_NEAR(corners[0].y, e.y * scale, 1e-3f) << what;
            EXPECT_NEAR(corners[2].x, (e.x + e.width) * scale, 1e-3f) << what;
            EXPECT_NEAR(corners[2].y, (e.y + e.height) * scale, 1e-3f) << what;
            EXPECT_NEAR(corners[1].x, corners[0].x, 1e-3f) << what;
            EXPECT_NEAR(corners[1].y, corners[2].y, 1e-3f) << what;
            EXPECT_NEAR(corners[3].x, corners[2].x, 1e-3f) << what;
            EXPECT_NEAR(corners[3].y, corners[0].y, 1e-3f) << what;

            // Screen to local inverts the placement: the corners are the rectangle's own
            // corners around its pivot, and the way back gives the same pixels.
            auto lo = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                r, {corners[0].x, corners[0].y}, nullptr);
            auto hi = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                r, {corners[2].x, corners[2].y}, nullptr);
            ASSERT_TRUE(lo && hi) << what;
            // Local points are measured from the pivot in canvas units, so no scale appears here.
            // With the pivot at (1, 0) and a size of 300 x 100, the bottom left is (-300, 0) and
            // the top right (0, 100).
            EXPECT_NEAR(lo->x, -c.pivot.x * e.width, 1e-2f) << what;
            EXPECT_NEAR(lo->y, -c.pivot.y * e.height, 1e-2f) << what;
            EXPECT_NEAR(hi->x, (1 - c.pivot.x) * e.width, 1e-2f) << what;
            EXPECT_NEAR(hi->y, (1 - c.pivot.y) * e.height, 1e-2f) << what;
            // This point lies outside several of the rectangles, such as the top right one. The
            // conversion must still give a value, as it does not clip to the rectangle.
            Vector2 probe(123.5f, 456.25f);
            auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(r, probe, nullptr);
            auto back = RectTransformUtility::LocalPointToScreenPoint(r, *local);
            ASSERT_TRUE(back) << what;
            EXPECT_NEAR(back->x, probe.x, 1e-3f) << what;
            EXPECT_NEAR(back->y, probe.y, 1e-3f) << what;
        }
    }
}

// The panel spans (440, 910)-(640, 1010). The badge is centred on its top right corner, so it
// starts 10 to the left and 10 below, at (630, 1000). That corner is (100, 50) from the panel's
// centre pivot.
TEST_F(UiTest, ANestedRectangleIsLaidOutInsideItsParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform* badge = MakeRect(panel, "Badge", {1, 1}, {0, 0}, {20, 20});
    ExpectRect(badge->canvasRect(), {630, 1000, 20, 20}, "badge at the panel's top right corner");
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {640, 1010}, nullptr);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 100, 1e-3f);
    EXPECT_NEAR(local->y, 50, 1e-3f);
}

// Each step changes one input and asks again without running a frame, so a stale cached rectangle
// would show at once.
TEST_F(UiTest, TheCachedLayoutFollowsChangesOfTheRectangleItsParentsAndTheScreen) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {100, 100}, {200, 200});
    // With its pivot at the bottom left the panel grows only to the right: its right edge moves
    // from 300 to 400, and the child centred on it from 295 to 395.
    panel->SetPivot({0, 0});
    RectTransform* child = MakeRect(panel, "Child", {1, 1}, {0, 0}, {10, 10});
    ExpectRect(child->canvasRect(), {295, 295, 10, 10}, "first layout");
    ExpectRect(child->canvasRect(), {295, 295, 10, 10}, "asked again, unchanged");

    panel->SetSizeDelta({300, 200});
    ExpectRect(child->canvasRect(), {395, 295, 10, 10}, "after the parent grew");

    child->SetAnchoredPosition({5, 0});
    ExpectRect(child->canvasRect(), {400, 295, 10, 10}, "after the child moved");

    world().screen().width = 540;
    world().screen().height = 960;
    // In pixels everything is halved: 400 becomes 200 and 295 becomes 147.5.
    ExpectRect(child->pixelRect(), {200, 147.5f, 5, 5}, "after the screen halved");

    RectTransform* other = MakeRect(canvas, "Other", {0, 0}, {0, 0}, {0, 0});
    other->SetPivot({0, 0});
    // The child keeps its anchors and its offset of (5, 0). The new parent is a point at the
    // origin, so the child's centre is at (5, 0) and its lower left corner at (0, -5).
    child->transform()->SetParent(other->transform(), false);
    ExpectRect(child->canvasRect(), {0, -5, 10, 10}, "after moving to another parent");
}

TEST_F(UiTest, AConversionNeedsACanvasAndItsOwnCamera) {
    GameObject* loose = Make("Loose");
    auto* rect = loose->AddComponent<RectTransform>();
    // A rectangle under no canvas has no scale to convert with, so the result is empty, as it is
    // for a null rectangle.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {1, 1}, nullptr));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {1, 1}, nullptr));

    auto* uiCam = Make("UICamera")->AddComponent<Camera>();
    auto* otherCam = Make("OtherCamera")->AddComponent<Camera>();
    uiCam->rect = Rect{0, 0.5f, 1, 0.5f};  // the upper half of the screen
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCam;
    RectTransform* r = MakeRect(canvas, "Centre", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The canvas covers 1080 x 960 pixels from y = 960, scaled by width: 1 pixel per unit.
    ExpectRect(r->pixelRect(), {490, 1390, 100, 100}, "centred in the camera's viewport");
    // The viewport's centre is at y = 960 + 480 = 1440, which is the rectangle's pivot and so its
    // local origin.
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {540, 1440}, uiCam);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0, 1e-3f);
    EXPECT_NEAR(local->y, 0, 1e-3f);
    // The same point with a camera that is not the canvas's own gives no result, not a wrong
    // position.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {540, 1440}, otherCam));
}

}  // namespace
}  // namespace brelka::test
