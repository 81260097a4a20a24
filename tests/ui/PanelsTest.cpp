// The game panels follow the game state events as their table says, built in code; the
// buttons and the touch start are driven through the scripted pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/GameConsts.h"
#include "diagnostics/DebuggerSwitches.h"
#include "events/EventManager.h"
#include "flow/GameController.h"
#include "input/InputTouch.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/GameSaver.h"
#include "support/WorldTest.h"
#include "ui/UIDebug.h"
#include "ui/UIGamePlaying.h"
#include "ui/UIGamePrepare.h"
#include "ui/UIGameResource.h"
#include "ui/UIGameShop.h"
#include "ui/UiComponents.h"

namespace brelka::test {
namespace {

using platform::Vector2;

// Builds just the panels a test needs on a canvas made in code, so each can be checked without the
// shipped scene. MakePanel wires a panel to a root object and lets the test add its controls,
// Enter sends the state changes the panels listen to, and Tap presses buttons by canvas
// coordinates. Panels react inside the state change, so their visibility is checked without
// stepping a frame, whereas pointer input needs frames.
class PanelsTest : public WorldTest {
public:
    PanelsTest() {
        platform::InstallEngine(world());
        // The scripted pointer reaches buttons through the event system, so one has to be present
        // in a world that is built by hand.
        Make("EventSystem")->AddComponent<platform::EventSystem>();
        canvas = Make("Canvas");
        canvas->AddComponent<platform::RectTransform>();
        canvas->AddComponent<platform::Canvas>();
    }
    /// A panel of type T whose root is a child object; the fields are set before it wakes.
    template <class T>
    T* MakePanel(const std::string& name, const std::function<void(T&)>& setup = nullptr) {
        platform::GameObject* go = Make(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rect = go->AddComponent<platform::RectTransform>();
        // Anchors in opposite corners with a zero size delta stretch the panel over the whole
        // canvas. The root below is stretched the same way, so a button's position under it is
        // also its position on the canvas.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        platform::GameObject* root = Make(name + "Root");
        root->transform()->SetParent(go->transform(), false);
        auto* rootRect = root->AddComponent<platform::RectTransform>();
        rootRect->SetAnchorMin({0, 0});
        rootRect->SetAnchorMax({1, 1});
        rootRect->SetSizeDelta({0, 0});
        // Adding the component to an active object would wake it at once, before m_uiRoot and the
        // fields from setup were assigned.
        go->SetActive(false);
        T* panel = go->AddComponent<T>();
        // Assigned before setup runs, so that setup can hang buttons under the root or take the
        // root away again.
        panel->m_uiRoot = root;
        if (setup)
            setup(*panel);
        go->SetActive(true);
        return panel;
    }
    /// A 200 x 100 button under parent with its lower left corner at a canvas point.
    platform::Button* MakeButton(platform::Component* parent, const std::string& name, Vector2 at) {
        platform::GameObject* go = Make(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<platform::RectTransform>();
        // With anchors and pivot all at the lower left, the anchored position is the button's own
        // corner. Placed at (300, 0) it covers x 300 to 500 and y 0 to 100, so a tap at (400, 50)
        // hits its centre.
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition(at);
        r->SetSizeDelta({200, 100});
        // The image is the graphic that the pointer can hit; the button itself draws nothing.
        go->AddComponent<platform::Image>();
        return go->AddComponent<platform::Button>();
    }
    void Tap(Vector2 at) {
        world().scriptedInput().SetMouse(at, true);
        Frames(1);
        world().scriptedInput().SetMouse(at, false);
        Frames(1);
    }
    EGameState State() { return GameController::Instance()->GameState(); }
    void Enter(EGameState s) { GameController::Instance()->ChangeState(s); }

    platform::GameObject* canvas;
};

TEST_F(PanelsTest, EveryPanelFollowsTheStateEventsOfItsRow) {
    auto* prepare = MakePanel<UIGamePrepare>("Prepare");
    auto* playing = MakePanel<UIGamePlaying>("Playing");
    auto* shop = MakePanel<UIGameShop>("Shop");
    auto* debug = MakePanel<UIDebug>("Debug");
    // The panels get one frame to start before the first check and the first event.
    Frames(1);
    for (UIBasePanel* p : std::vector<UIBasePanel*>{prepare, playing, shop, debug})
        EXPECT_FALSE(p->IsShow()) << p->name() << " starts hidden";

    struct Step {
        EGameState state;
        bool prepare, playing, shop, debug;
    };
    // The rows build on one another, since a panel keeps its visibility when it does not hear an
    // event. That is why the shop, once opened in the second row, stays true to the end, even in
    // GamePrepare. The rows cannot be reordered without working out the flags again.
    const Step steps[] = {
        {EGameState::GamePrepare, true, false, false, true},
        {EGameState::Shop, true, false, true, false},         // the prepare panel does not hear the shop
        {EGameState::GamePlaying, false, true, true, false},  // only its close button hides the shop
        {EGameState::GameWin, false, false, true, false},
        {EGameState::GamePrepare, true, false, true, true},
        {EGameState::GameLose, false, false, true, false},
    };
    for (const Step& s : steps) {
        Enter(s.state);
        // Puts the name of the state into any failure message, as the four checks are the same for
        // each row.
        SCOPED_TRACE(ToString(s.state));
        EXPECT_EQ(prepare->IsShow(), s.prepare);
        EXPECT_EQ(playing->IsShow(), s.playing);
        EXPECT_EQ(shop->IsShow(), s.shop);
        EXPECT_EQ(debug->IsShow(), s.debug);
    }
}

TEST_F(PanelsTest, APanelWithoutARootWarnsOnEveryShowAndHideAndCarriesOn) {
    world().State<BK::DebuggerSwitches>().logSwitch = true;  // warnings are dropped by default
    // The setup runs after MakePanel has assigned the root, so it can clear it again before the
    // panel wakes.
    auto* playing = MakePanel<UIGamePlaying>("Playing", [](UIGamePlaying& p) { p.m_uiRoot = nullptr; });
    Frames(1);
    Enter(EGameState::GamePlaying);
    // Showing and hiding give different warnings, so the two texts tell which of the paths ran
    // into the missing root.
    EXPECT_TRUE(console().Contains("[Brelka] ui root is null!", platform::LogType::Warning));
    Enter(EGameState::GameWin);
    EXPECT_TRUE(console().Contains("[UIBase] ui root is null!", platform::LogType::Warning));
    EXPECT_FALSE(playing->IsShow());
    // The missing root must not stop the event from being handled, so the game still reaches its
    // new state.
    EXPECT_EQ(State(), EGameState::GameWin);
}

TEST_F(PanelsTest, TheFirstPressOutsideTheControlsStartsPlayAndAPressOnTheShopButtonOpensTheShop) {
    platform::Button* shopButton = nullptr;
    // The button is made inside the setup because it needs the root as its parent and has to be
    // assigned before the panel wakes.
    MakePanel<UIGamePrepare>("Prepare", [&](UIGamePrepare& p) {
        shopButton = MakeButton(p.m_uiRoot.Get()->transform(), "ShopButton", {0, 0});
        p.m_shopBtn = shopButton;
    });
    Frames(1);
    Enter(EGameState::GamePrepare);
    // The button spans 200 by 100 from the corner, so this is its centre. The same press must not
    // also count as the touch that starts play.
    Tap({100, 50});
    EXPECT_EQ(State(), EGameState::Shop) << "the press began on the shop button: no start";
    Enter(EGameState::GamePrepare);
    Tap({600, 900});
    EXPECT_EQ(State(), EGameState::GamePlaying);

    int playingEvents = 0;
    // Added only after play has begun, so the event of the first start is not counted.
    EventManager::Instance()->AddListener(EEventType::Game_Playing, [&](const IEvent&) {
        ++playingEvents;
        return true;
    });
    Tap({600, 900});
    // The state is already GamePlaying, so checking it could not reveal a second start; counting
    // the events can.
    EXPECT_EQ(playingEvents, 0) << "only the first press starts the level";
}

TEST_F(PanelsTest, APreparePanelUnloadedBeforeAnyPressLeavesNoStartBehind) {
    auto* prepare = MakePanel<UIGamePrepare>("Prepare");
    Frames(1);
    // GamePrepare has not been entered, yet the panel's subscription is already part of this
    // count, as the drop by one after its destruction shows.
    const std::size_t subscribed = InputTouch::OnDown().Count();
    world().DestroyImmediate(prepare->gameObject());
    EXPECT_EQ(InputTouch::OnDown().Count(), subscribed - 1);
    Tap({600, 900});  // would call into the destroyed panel
    // No state was ever entered in this test, so None proves that the tap started nothing.
    EXPECT_EQ(State(), EGameState::None);
}

TEST_F(PanelsTest, TheCoinButtonsChangeTheRecordAndTheCounterFollowsAtOnce) {
    platform::Button* add = nullptr;
    platform::Button* reduce = nullptr;
    MakePanel<UIGamePlaying>("Playing", [&](UIGamePlaying& p) {
        add = MakeButton(p.m_uiRoot.Get()->transform(), "Add", {0, 0});
        reduce = MakeButton(p.m_uiRoot.Get()->transform(), "Reduce", {300, 0});
        p.m_addCoinBtn = add;
        p.m_reduceCoinBtn = reduce;
    });
    platform::GameObject* counter = Make("Coins");
    counter->transform()->SetParent(canvas->transform(), false);
    auto* text = counter->AddComponent<platform::Text>();
    // The counter sits on an active object and gets its text only after being added, so it cannot
    // depend on m_count while waking.
    counter->AddComponent<UIGameResource>()->m_count = text;
    ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
    ASSERT_NE(coins, nullptr) << "a new record holds the coin item";
    // Set before the first frame, so the counter's first reading has to come from the record and
    // not from a default.
    coins->count = 120;
    Frames(1);
    EXPECT_EQ(text->text(), "120");
    Enter(EGameState::GamePlaying);
    Tap({100, 50});
    // The add button gives 2000 and the reduce button takes 500: 120 + 2000 = 2120, then 2120 -
    // 500 = 1620. The record and the text are compared separately, so a counter that lags behind
    // is noticed.
    EXPECT_EQ(coins->count, 2120);
    EXPECT_EQ(text->text(), "2120");
    Tap({400, 50});
    EXPECT_EQ(coins->count, 1620);
    EXPECT_EQ(text->text(), "1620");
}

}  // namespace
}  // namespace brelka::test
