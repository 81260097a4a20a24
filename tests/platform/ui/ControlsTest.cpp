// Toggles and sliders: values, notifications with and without, their pictures, and the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace brelka::test {
namespace {

using namespace platform;

// One vector collects what the listener hears from code and from the pointer alike, so every later
// check of heard also counts the calls before it.
TEST_F(UiTest, AToggleTellsItsListenersOnlyOfRealChangesAndShowsItsMarkWhileOn) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    RectTransform* rect = MakeRect(canvas, "Toggle", {0, 0}, {0, 0}, {100, 100});
    rect->SetPivot({0, 0});
    rect->gameObject()->AddComponent<Image>();
    auto* toggle = rect->gameObject()->AddComponent<Toggle>();
    auto* mark = MakeRect(rect, "Mark", {0.5f, 0.5f}, {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    // The mark covers (25, 25)-(75, 75), just where the taps land. It gives up the pointer so that
    // they reach the toggle's own picture beneath it.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });
    // The graphic was assigned as a plain field, so a frame passes before the mark is expected to
    // match the toggle. After SetIsOn it is checked with no frame between.
    Frames(1);
    EXPECT_FALSE(mark->enabled()) << "off at the start";

    toggle->SetIsOn(false);
    EXPECT_TRUE(heard.empty()) << "no change, no call";
    toggle->SetIsOn(true);
    EXPECT_TRUE(mark->enabled());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(heard, std::vector<bool>{true});

    // The toggle is off again here, so the first tap turns it on and the second turns it off.
    Tap({50, 50});
    Tap({50, 50});
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    toggle->interactable = false;
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UiTest, ASliderClampsItsValueAndStretchesItsFillToTheShare) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    RectTransform* rect = MakeRect(canvas, "Slider", {0, 0}, {100, 0}, {400, 40});
    rect->SetPivot({0, 0});
    rect->gameObject()->AddComponent<Image>();
    auto* slider = rect->gameObject()->AddComponent<Slider>();
    // With a size delta of zero, the fill is exactly as wide as the span of its anchors.
    RectTransform* fill = MakeRect(rect, "Fill", {0, 0}, {0, 0}, {0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetPivot({0, 0});
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });

    slider->SetRange(0, 600);
    slider->SetValue(150);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill->canvasRect().width, 100) << "a quarter of 400";
    slider->SetValue(900);
    EXPECT_FLOAT_EQ(slider->value(), 600);
    EXPECT_FLOAT_EQ(fill->canvasRect().width, 400);
    slider->SetValueWithoutNotify(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // Listeners hear the clamped 600, not the 900 asked for. Neither SetRange nor the silent set
    // adds an entry.
    EXPECT_EQ(heard, (std::vector<float>{150, 600}));

    slider->SetRange(1, 0);  // reversed: swapped
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);

    // A press a three quarters along the bar sets the value there.
    Tap({400, 20});
    // The bar starts at x = 100 and is 400 wide: (400 - 100) / 400 = 0.75 of the range 0 to 1.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    slider->interactable = false;
    // This press would mean 0.25 if the slider still took it.
    Tap({200, 20});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST_F(UiTest, AGridPlacesItsShownChildrenRowByRowAndFollowsChangesOfThem) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect(canvas, "List", {0, 1}, {0, 0}, {500, 500});
    list->SetPivot({0, 1});  // its top left corner at the canvas's: (0, 1920)
    std::vector<RectTransform*> items;
    for (const char* name : {"A", "B", "C"})
        items.push_back(MakeRect(list, name, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->columns = 2;
    grid->padding = {20, 30};
    // The first cell starts 20 from the left, with its top at 1920 - 30 = 1890 and so its bottom
    // at 1840. The next column is 100 + 10 further right, the next row 50 + 5 lower. The
    // children's own anchors and 1 x 1 sizes play no part.
    grid->Arrange();
    EXPECT_EQ(items[0]->canvasRect(), (Rect{20, 1840, 100, 50}));
    EXPECT_EQ(items[1]->canvasRect(), (Rect{130, 1840, 100, 50}));
    EXPECT_EQ(items[2]->canvasRect(), (Rect{20, 1785, 100, 50}));

    items[0]->gameObject()->SetActive(false);
    // No call to Arrange from here on: the grid picks up hidden and added children by itself
    // within a frame.
    Frames(1);
    EXPECT_EQ(items[1]->canvasRect(), (Rect{20, 1840, 100, 50})) << "a hidden child leaves its cell";
    RectTransform* late = MakeRect(list, "D", {0.5f, 0.5f}, {0, 0}, {1, 1});
    Frames(1);
    // B and C fill the first row, so D opens the second.
    EXPECT_EQ(late->canvasRect(), (Rect{20, 1785, 100, 50}));
}

}  // namespace
}  // namespace brelka::test
