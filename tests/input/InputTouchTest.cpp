/*
 * Feeds scripted mouse and touch states to InputTouch one frame at a time and checks the stick
 * values and events that come out. A press sets the centre, later frames turn the pointer's offset
 * from it into a direction, and the release clears both. The fixture records the down, clicking
 * and up events in one list, so their order can be checked along with their number. The cases
 * cover the dead zone, the radius with a fixed or a following centre, and presses that begin on
 * the interface.
 */
#include "input/InputTouch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldTest.h"

namespace {

using platform::Vector2;

class InputTouchTest : public brelka::test::WorldTest {
protected:
    InputTouchTest() {
        touch = InputTouch::Instance();
        InputTouch::OnDown().Add([this] { calls.push_back("down"); });
        InputTouch::OnClicking().Add([this] { calls.push_back("clicking"); });
        InputTouch::OnUp().Add([this] { calls.push_back("up"); });
    }
    // Each call is one frame, so a press, a drag and a release need separate calls to be seen as
    // separate steps.
    void Pointer(Vector2 at, bool held) {
        world().scriptedInput().SetMouse(at, held);
        Frames(1);
    }
    InputTouch* touch = nullptr;
    std::vector<std::string> calls;
};

TEST_F(InputTouchTest, APressCentresTheStickAndTheReleaseResetsAllButTheTouchPoint) {
    Pointer({200, 100}, true);
    EXPECT_TRUE(touch->Clicking());
    EXPECT_EQ(touch->Center(), Vector2(200, 100));
    EXPECT_EQ(touch->Direction(), Vector2(0, 0));
    Pointer({210, 100}, true);
    EXPECT_EQ(touch->Direction(), Vector2(10, 0));
    Pointer({210, 100}, false);
    EXPECT_FALSE(touch->Clicking());
    EXPECT_EQ(touch->Center(), Vector2(0, 0));
    EXPECT_EQ(touch->Direction(), Vector2(0, 0));
    EXPECT_EQ(touch->TouchPoint(), Vector2(210, 100));
    // The first held frame raises both down and clicking, the second clicking alone, and the
    // release frame only up.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "clicking", "clicking", "up"}));
}

TEST_F(InputTouchTest, OffsetsInsideTheDeadZoneGiveNoDirection) {
    struct Case {
        Vector2 offset, direction;
    };
    // The offset (0.6, 0.6) is about 0.85 long and is dropped; an offset of exactly 1 already
    // counts. Offsets that pass are given unchanged, in pixels, not scaled to unit length.
    const Case cases[] = {{{0.6f, 0.6f}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, -3}, {0, -3}}};
    for (const Case& c : cases) {
        Pointer({100, 100}, true);
        Pointer(Vector2(100, 100) + c.offset, true);
        EXPECT_EQ(touch->Direction(), c.direction);
        Pointer({0, 0}, false);
    }
}

TEST_F(InputTouchTest, BeyondTheRadiusAFollowingCentreIsDraggedAndAFixedOneStays) {
    struct Case {
        bool fixed;
        Vector2 centreAfterDrag, directionAfterReturn;
    };
    // The drag to x = 250 is 150 from the centre, 50 beyond the radius. A following centre moves
    // those 50 to x = 150, so coming back to 230 gives 80. A fixed centre stays at 100, where 230
    // is still 130 away and is cut to 100.
    const Case cases[] = {{false, {150, 100}, {80, 0}}, {true, {100, 100}, {100, 0}}};
    for (const Case& c : cases) {
        touch->radius = 100;
        touch->isFixed = c.fixed;
        Pointer({100, 100}, true);
        Pointer({250, 100}, true);
        EXPECT_EQ(touch->Direction(), Vector2(100, 0));
        EXPECT_EQ(touch->Center(), c.centreAfterDrag);
        Pointer({230, 100}, true);
        EXPECT_EQ(touch->Direction(), c.directionAfterReturn) << "fixed " << c.fixed;
        // Ends the press, so the next case starts with a new centre.
        Pointer({0, 0}, false);
    }
}

TEST_F(InputTouchTest, APressThatBeginsOnTheUIIsIgnoredUntilItEnds) {
    // The interface is reported under the pointer only when the press begins. Clearing the check
    // afterwards shows that the decision made then holds until release.
    InputTouch::SetPointerOverUI([](int pointer) { return pointer == InputTouch::kMousePointer; });
    Pointer({10, 10}, true);
    InputTouch::SetPointerOverUI({});  // the finger slides off the control
    Pointer({80, 10}, true);
    EXPECT_FALSE(touch->Clicking());
    EXPECT_EQ(touch->Direction(), Vector2(0, 0));
    Pointer({80, 10}, false);
    EXPECT_TRUE(calls.empty());
    Pointer({80, 10}, true);
    EXPECT_TRUE(touch->Clicking()) << "the next press counts";
}

TEST_F(InputTouchTest, TheFirstTouchIsThePrimaryPointerAndItsFingerIsAskedAboutTheUI) {
    std::vector<int> asked;
    InputTouch::SetPointerOverUI([&](int pointer) {
        asked.push_back(pointer);
        return false;
    });
    auto touchAt = [&](Vector2 at, platform::TouchPhase phase) {
        // The finger id is 7, which lets the test tell a question about this finger from one about
        // the mouse pointer.
        world().scriptedInput().SetTouches({platform::Touch{7, at, {0, 0}, phase}});
        Frames(1);
    };
    touchAt({50, 50}, platform::TouchPhase::Began);
    touchAt({70, 50}, platform::TouchPhase::Moved);
    EXPECT_EQ(touch->Direction(), Vector2(20, 0));
    touchAt({70, 50}, platform::TouchPhase::Ended);
    EXPECT_FALSE(touch->Clicking());
    // Asked once, when the touch began; the moved and ended frames do not ask again.
    EXPECT_EQ(asked, std::vector<int>{7});
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "clicking", "clicking", "up"}));
}

TEST_F(InputTouchTest, APlacedInstanceIsTheInstance) {
    // The fixture took its pointer in the constructor; a later call must give the same object, not
    // a second one.
    EXPECT_EQ(InputTouch::Instance(), touch);
    EXPECT_NE(touch->gameObject(), nullptr);
}

}  // namespace
