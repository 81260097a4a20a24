// The pointer router: a click goes to the topmost control that takes the pointer, only when
// press and release land on it, and never to a hidden or non-interactable control.
#include <gtest/gtest.h>

#include <functional>

#include "UiTest.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace brelka::test {
namespace {

using namespace platform;

// Two buttons on one canvas: Back covers (0, 0)-(400, 400); Front, a later sibling drawn on
// top of it, covers (100, 100)-(200, 200).
class PointerRouterTest : public UiTest {
public:
    // The member initialisers below run before this body, so the first Rebuild finds null pointers
    // and destroys nothing.
    PointerRouterTest() { Rebuild(); }
    /// Throws away the interface and builds it again, with no clicks counted.
    void Rebuild() {
        if (canvas)
            world().DestroyImmediate(canvas->gameObject());
        if (events)
            world().DestroyImmediate(events->gameObject());
        // The buttons count into these members by reference, so the counters outlive each rebuilt
        // interface and must be reset with it.
        backClicks = frontClicks = 0;
        canvas = MakeCanvas();
        events = MakeEventSystem();
        back = MakeButton(canvas, "Back", {0, 0}, {400, 400}, backClicks);
        front = MakeButton(canvas, "Front", {100, 100}, {100, 100}, frontClicks);
        // One frame passes before a test sends its first press.
        Frames(1);
    }
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    int backClicks = 0;
    int frontClicks = 0;
};

// Each case starts from a fresh interface, applies its setup, taps once and compares both
// counters, so a click that goes to the wrong button shows up as well as one that is lost.
TEST_F(PointerRouterTest, ClicksReachTheTopmostControlThatTakesThePointer) {
    struct Case {
        const char* name;
        // Left empty by nullptr when a case needs no change. The lambdas reach the fixture through
        // this reference, which is why its members are public: a test's derived class could not
        // use protected ones through a reference to the base.
        std::function<void(PointerRouterTest&)> setup;
        Vector2 down, up;
        int back, front;
    };
    const Case cases[] = {
        {"on the front button", nullptr, {150, 150}, {150, 150}, 0, 1},
        {"on the back button only", nullptr, {300, 300}, {300, 300}, 1, 0},
        {"outside both", nullptr, {700, 700}, {700, 700}, 0, 0},
        {"pressed on front, released on back", nullptr, {150, 150}, {300, 300}, 0, 0},
        {"pressed outside, released on front", nullptr, {700, 700}, {150, 150}, 0, 0},
        {"pressed on front, slid within it", nullptr, {110, 110}, {190, 190}, 0, 1},
        {"front not interactable: its picture still covers back",
         [](PointerRouterTest& t) { t.front->interactable = false; },
         {150, 150},
         {150, 150},
         0,
         0},
        {"front hidden",
         [](PointerRouterTest& t) { t.front->gameObject()->SetActive(false); },
         {150, 150},
         {150, 150},
         1,
         0},
        {"front's picture takes no pointer",
         [](PointerRouterTest& t) { t.front->gameObject()->GetComponent<Image>()->raycastTarget = false; },
         {150, 150},
         {150, 150},
         1,
         0},
        {"front button component disabled",
         [](PointerRouterTest& t) { t.front->SetEnabled(false); },
         {150, 150},
         {150, 150},
         0,
         0},
        {"no event system",
         [](PointerRouterTest& t) { t.events->gameObject()->SetActive(false); },
         {150, 150},
         {150, 150},
         0,
         0},
        {"front moved below back",
         [](PointerRouterTest& t) { t.front->transform()->SetSiblingIndex(0); },
         {150, 150},
         {150, 150},
         1,
         0},
        {"a label on front takes no pointer",
         [](PointerRouterTest& t) {
             // The label is as large as the front button and lies over all of it, so the press at
             // (150, 150) meets the label first.
             RectTransform* label = t.MakeRect(t.front, "Label", {0.5f, 0.5f}, {0, 0}, {100, 100});
             label->gameObject()->AddComponent<Text>()->SetText("开始");
         },
         {150, 150},
         {150, 150},
         0,
         1},
        {"hidden between press and release",
         [](PointerRouterTest& t) {
             // The setup leaves the pointer held, so the first half of the Tap below continues
             // this press instead of starting one. The release then falls on Back, which gets no
             // click because the press began on Front.
             t.PointerAt({150, 150}, true);
             t.front->gameObject()->SetActive(false);
         },
         {150, 150},
         {150, 150},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the last case's setup, such as a hidden button or an inactive event system.
        Rebuild();
        if (c.setup)
            c.setup(*this);
        Tap(c.down, c.up);
        EXPECT_EQ(backClicks, c.back);
        EXPECT_EQ(frontClicks, c.front);
    }
}

// The overlay is the newer canvas and covers the whole reference area, so only the sorting order
// can decide which canvas gets the same tap.
TEST_F(PointerRouterTest, AHigherSortingOrderPutsACanvasInFrontWhateverItsAge) {
    int overlayClicks = 0;
    Canvas* overlay = MakeCanvas("Overlay", 5);
    MakeButton(overlay, "Cover", {0, 0}, {1080, 1920}, overlayClicks);
    // 10 against the overlay's 5 puts the older canvas in front; the 0 set further down puts it
    // behind.
    canvas->sortingOrder = 10;
    Tap({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(overlayClicks, 0);
    canvas->sortingOrder = 0;
    Tap({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(overlayClicks, 1);

    std::vector<Graphic*> draw;
    UISystem::Of(world()).CollectDrawList(draw);
    // The list runs from back to front: canvases by sorting order, here 0 and then 5, and siblings
    // in their order within a canvas. The graphic that meets the pointer first is therefore drawn
    // last.
    ASSERT_EQ(draw.size(), 3u);
    EXPECT_EQ(draw[0]->name(), "Back");
    EXPECT_EQ(draw[1]->name(), "Front");
    EXPECT_EQ(draw[2]->name(), "Cover");
}

TEST_F(PointerRouterTest, ThePointerIsOverAControlWhereAGraphicTakesIt) {
    struct Case {
        Vector2 at;
        bool over;
    };
    // A rectangle includes its left and bottom edges but not its right and top ones: Back ends at
    // 400, so (399, 399) is over it and (400, 400) is not.
    for (const Case& c : {Case{{150, 150}, true}, Case{{399, 399}, true}, Case{{400, 400}, false},
                          Case{{1000, 1800}, false}}) {
        // The button is not held, so being over a control needs no press.
        world().scriptedInput().SetMouse(c.at, false);
        Frames(1);
        EXPECT_EQ(EventSystem::current(world())->IsPointerOverGameObject(), c.over) << ToString(c.at);
    }
    front->interactable = false;
    // The loop left the mouse outside both buttons, so it has to be brought back over Front.
    world().scriptedInput().SetMouse({150, 150}, false);
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject()) << "a disabled control still covers the screen";

    // Fingers are asked for by their own id, here 7, apart from the mouse, which is asked for
    // without one.
    world().scriptedInput().SetTouches({Touch{7, {150, 150}, {0, 0}, TouchPhase::Began}});
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject(7));
    EXPECT_FALSE(events->IsPointerOverGameObject(8)) << "an unknown finger is over nothing";

    // The current event system is gone at once, with no frame in between.
    events->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(world()), nullptr);
}

// The button's own flag and the router's record of the pressed control must agree, and both are
// cleared in the same frame as the release.
TEST_F(PointerRouterTest, APressedControlKnowsItIsHeldUntilRelease) {
    PointerAt({150, 150}, true);
    EXPECT_TRUE(front->pressed());
    EXPECT_EQ(UISystem::Of(world()).pressedControl(), front);
    PointerAt({150, 150}, false);
    EXPECT_FALSE(front->pressed());
    EXPECT_EQ(UISystem::Of(world()).pressedControl(), nullptr);
}

}  // namespace
}  // namespace brelka::test
