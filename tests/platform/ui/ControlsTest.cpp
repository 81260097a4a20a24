// Toggles and sliders: values, notifications with and without, their pictures, and the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace brelka::test {
namespace {

using namespace platform;

TEST_F(UiTest, AToggleTellsItsListenersOnlyOfRealChangesAndShowsItsMarkWhileOn) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    RectTransform* rect = MakeRect(canvas, "Toggle", {0, 0}, {0, 0}, {100, 100});
    rect->SetPivot({0, 0});
    rect->gameObject()->AddComponent<Image>();
    auto* toggle = rect->gameObject()->AddComponent<Toggle>();
    auto* mark = MakeRect(rect, "Mark", {0.5f, 0.5f}, {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });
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
    EXPECT_EQ(heard, (std::vector<float>{150, 600}));

    slider->SetRange(1, 0);  // reversed: swapped
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);

    // A press a three quarters along the bar sets the value there.
    Tap({400, 20});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    slider->interactable = false;
    Tap({200, 20});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

}  // namespace
}  // namespace brelka::test
