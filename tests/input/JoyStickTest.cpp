// The on-screen stick on a portrait canvas, driven by the scripted pointer: it follows drags
// outside the controls, ignores presses on them, and registers with the touch input once.
#include "input/JoyStick.h"

#include <gtest/gtest.h>

#include "input/InputTouch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldTest.h"

namespace {

using platform::RectTransform;
using platform::Vector2;

// Builds a canvas with one button and, on request, a stick. On the default screen the canvas
// centre is at pixel (540, 960) and one pixel is one unit, so an expected anchored position is the
// pointer's pixel minus (540, 960).
class JoyStickTest : public brelka::test::WorldTest {
public:
    JoyStickTest() {
        // Needed for the button to receive the scripted pointer's presses.
        Make("EventSystem")->AddComponent<platform::EventSystem>();
        canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<platform::Canvas>();
        // A button at the bottom left corner, 200 x 200 pixels.
        RectTransform* b = Child(canvas, "Button", {0, 0}, {0, 0});
        // With pivot and anchors both at the corner, the button grows right and up from it and
        // covers pixels 0 to 200 on each axis.
        b->SetPivot({0, 0});
        b->SetSizeDelta({200, 200});
        b->gameObject()->AddComponent<platform::Image>();
        button = b->gameObject()->AddComponent<platform::Button>();
        button->onClick.Add([this] { ++clicks; });
    }
    RectTransform* Child(platform::GameObject* parent, const char* name, Vector2 anchorMin,
                         Vector2 anchorMax) {
        platform::GameObject* go = Make(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<RectTransform>();
        r->SetAnchorMin(anchorMin);
        r->SetAnchorMax(anchorMax);
        return r;
    }
    /// The stick as the interface document lays it out: an object covering the canvas with
    /// the base and the knob at its centre, the knob's rest 300 units below the centre.
    JoyStick* MakeStick(bool spring, JoyStick::JoyType type) {
        RectTransform* area = Child(canvas, "JoyStick", {0, 0}, {1, 1});
        // The anchors span the whole parent, so a size delta of zero makes the area exactly as
        // large as the canvas.
        area->SetSizeDelta({0, 0});
        RectTransform* base = Child(area->gameObject(), "Background", {0.5f, 0.5f}, {0.5f, 0.5f});
        RectTransform* knob = Child(area->gameObject(), "Handle", {0.5f, 0.5f}, {0.5f, 0.5f});
        base->SetAnchoredPosition({0, -300});
        knob->SetAnchoredPosition({0, -300});
        background = base;
        handle = knob;
        // Set the fields before the stick wakes, as a document does.
        area->gameObject()->SetActive(false);
        auto* stick = area->gameObject()->AddComponent<JoyStick>();
        stick->background = base;
        stick->handle = knob;
        stick->spring = spring;
        stick->type = type;
        // The stick wakes here and registers with the touch input, passing on its radius and
        // whether it is fixed. Fields set after this point would come too late for that.
        area->gameObject()->SetActive(true);
        return stick;
    }
    void Pointer(Vector2 at, bool held) {
        world().scriptedInput().SetMouse(at, held);
        Frames(1);
    }
    platform::GameObject* canvas;
    platform::Button* button;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    int clicks = 0;
};

TEST_F(JoyStickTest, ADragOutsideTheControlsShowsTheStickUnderTheFingerAndSteers) {
    JoyStick* stick = MakeStick(false, JoyStick::JoyType::Follow);
    InputTouch* input = InputTouch::Instance();
    EXPECT_TRUE(stick->Initialized());
    EXPECT_FLOAT_EQ(input->radius, 100) << "the stick's radius goes to the touch input";
    EXPECT_FALSE(input->isFixed);
    EXPECT_FALSE(stick->gameObject()->activeSelf()) << "hidden at rest";

    // The base goes to (300 - 540, 400 - 960) = (-240, -560). The first held frame already shows
    // the stick, without waiting for a drag.
    Pointer({300, 400}, true);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    EXPECT_EQ(background->anchoredPosition(), Vector2(-240, -560)) << "base under the press";
    Pointer({450, 400}, true);
    // The finger went 150 pixels right: the centre is dragged 50 along.
    EXPECT_EQ(input->Direction(), Vector2(100, 0));
    // The dragged centre is at pixel (350, 400), hence -190 on x. The knob is the base plus the
    // direction, -190 + 100 = -90, which is right under the finger at pixel 450.
    EXPECT_EQ(background->anchoredPosition(), Vector2(-190, -560));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(-90, -560));

    Pointer({450, 400}, false);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    // On release both parts return to the rest position that MakeStick gave them, so the next
    // press does not start from the old drag.
    EXPECT_EQ(background->anchoredPosition(), Vector2(0, -300));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0, -300));
    EXPECT_EQ(input->Direction(), Vector2(0, 0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(JoyStickTest, APressOnAButtonClicksItAndNeverMovesTheStick) {
    JoyStick* stick = MakeStick(false, JoyStick::JoyType::Follow);
    InputTouch* input = InputTouch::Instance();
    Pointer({100, 100}, true);
    // The press began on the button and stays ignored by the touch input even where there is no
    // control under it. It is no click either, since a click needs both press and release on the
    // button.
    Pointer({500, 500}, true);  // slides off the button
    EXPECT_FALSE(input->Clicking());
    EXPECT_EQ(input->Direction(), Vector2(0, 0));
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    Pointer({500, 500}, false);
    EXPECT_EQ(clicks, 0) << "released off the button";
    Pointer({100, 100}, true);
    Pointer({100, 100}, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
}

TEST_F(JoyStickTest, AFixedStickKeepsItsBaseAndLimitsItsKnobToTheRadius) {
    MakeStick(true, JoyStick::JoyType::Fixed);
    InputTouch* input = InputTouch::Instance();
    EXPECT_TRUE(input->isFixed);
    EXPECT_TRUE(background->gameObject()->activeInHierarchy()) << "a spring stick shows at rest";
    // The press is at the canvas centre and the drag goes 200 pixels right, twice the radius.
    Pointer({540, 960}, true);
    Pointer({740, 960}, true);
    // A fixed base is placed by the press and then left alone: it stays at (0, 0) while the knob
    // stops 100 units from it. A following base would have moved to (100, 0).
    EXPECT_EQ(background->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(100, 0));
    Pointer({740, 960}, false);
    EXPECT_TRUE(background->gameObject()->activeInHierarchy());
    // The knob goes back to its rest position although the stick stays visible.
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0, -300));
}

TEST_F(JoyStickTest, PositionsAreInCanvasUnitsOnAScreenOfAnotherSize) {
    // Half the default screen in both directions. The canvas keeps its size in units, so each
    // pixel is now worth two: the point 100 pixels right of the centre lies at 200.
    world().screen().width = 540;
    world().screen().height = 960;
    JoyStick* stick = MakeStick(false, JoyStick::JoyType::Follow);
    EXPECT_EQ(stick->Screen2UGUI({270, 480}), Vector2(0, 0));
    EXPECT_EQ(stick->Screen2UGUI({370, 480}), Vector2(200, 0)) << "100 pixels are 200 units at half size";
}

TEST_F(JoyStickTest, RegisteringTwiceSubscribesOnceAndACancelledStickRegistersAgain) {
    // The count is compared with its value before the stick exists, so subscribers that were there
    // already do not disturb the result.
    const std::size_t before = InputTouch::OnDown().Count();
    JoyStick* stick = MakeStick(false, JoyStick::JoyType::Follow);
    // The stick has already registered itself on waking, so this is the second call and must add
    // nothing.
    stick->Register();
    EXPECT_EQ(InputTouch::OnDown().Count(), before + 1);
    EXPECT_EQ(InputTouch::OnUp().Count(), 1u);
    EXPECT_EQ(InputTouch::OnClicking().Count(), 1u);
    stick->Cancel();
    // A repeated cancel must be harmless: it may not take the count below where it began.
    stick->Cancel();
    EXPECT_FALSE(stick->Initialized());
    EXPECT_EQ(InputTouch::OnDown().Count(), before);
    EXPECT_EQ(InputTouch::OnUp().Count(), 0u);
    // Cancelling also clears the initialised mark; otherwise this call would be taken for a repeat
    // and skipped.
    stick->Register();
    EXPECT_EQ(InputTouch::OnDown().Count(), before + 1);

    // The stick is registered again at this point, so its destruction has to remove the
    // subscriptions itself. Destroying at once lets the count be read without running a frame.
    world().DestroyImmediate(stick->gameObject());
    EXPECT_EQ(InputTouch::OnDown().Count(), before) << "a destroyed stick leaves no subscription";
}

}  // namespace
