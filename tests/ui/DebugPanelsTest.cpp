// The debug panels: the button opens and closes the panel, the frame rate is the run's
// average, the letterbox flips every camera, and the stick switch cancels and registers it.
#include <gtest/gtest.h>

#include <string>

#include "data/GameConsts.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "flow/GameController.h"
#include "input/InputTouch.h"
#include "input/JoyStick.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "save/GameSaver.h"
#include "support/WorldTest.h"
#include "ui/UIDebug.h"
#include "ui/UIDebugInfo.h"
#include "ui/UIDebugPlaying.h"

namespace brelka::test {
namespace {

using platform::Rect;

// Builds each debug component in code on an inactive object, fills in its fields and only then
// activates it, so that it wakes with everything in place. After at least one frame the tests work
// the controls by direct calls to OnPointerClick and SetIsOn, or raise events, and no pointer
// input is simulated. The effects are read back from the panels, the cameras, the game controller,
// the save record and the touch input's subscriber count.
class DebugPanelsTest : public WorldTest {
public:
    // The base fixture is built first, so its world already exists here, and the engine is in
    // place before a test body adds its first component.
    DebugPanelsTest() { platform::InstallEngine(world()); }
    platform::Toggle* MakeToggle(const char* name) { return Make(name)->AddComponent<platform::Toggle>(); }
};

TEST_F(DebugPanelsTest, TheDebugButtonOpensAndClosesThePanel) {
    platform::GameObject* go = Make("Debug");
    // Waking is held back until SetActive(true) below. Added to an active object, the component
    // would wake before its root, panel and button were assigned.
    go->SetActive(false);
    auto* debug = go->AddComponent<UIDebug>();
    debug->m_uiRoot = Make("Root");
    debug->m_debugPanel = Make("Panel");
    auto* button = Make("Button")->AddComponent<platform::Button>();
    debug->m_debugBtn = button;
    go->SetActive(true);
    Frames(1);
    EXPECT_FALSE(debug->m_debugPanel->activeSelf());
    button->OnPointerClick();
    EXPECT_TRUE(debug->m_debugPanel->activeSelf());
    button->OnPointerClick();
    EXPECT_FALSE(debug->m_debugPanel->activeSelf());
}

TEST_F(DebugPanelsTest, TheFrameRateIsTheAverageOverTheWholeRun) {
    platform::GameObject* go = Make("Info");
    go->SetActive(false);
    auto* info = go->AddComponent<UIDebugInfo>();
    info->m_uiRoot = Make("InfoRoot");
    auto* text = Make("Fps")->AddComponent<platform::Text>();
    info->m_fpsTxt = text;
    go->SetActive(true);
    // The readout is still hidden during these frames, yet they count: without them the average
    // checked below could not come out at 30.
    Frames(60);  // one second at 60 frames a second
    EXPECT_FALSE(info->IsShow());
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Debug_Info, true));
    EXPECT_TRUE(info->IsShow());
    // At scale 3 a frame of 1/60 s adds 0.05 s of game time. The whole run gives 120 / (1 + 3) =
    // 30, whereas a readout of recent frames alone would give 20 and a plain mean of the two rates
    // 40.
    world().time().SetTimeScale(3);  // the last 60 frames take three seconds
    Frames(60);
    // 120 frames in 4 s of game time, though the last ones ran at 20 a second. Game time sums
    // single-precision frame deltas, so the last digits of the text may differ from 30.
    EXPECT_NEAR(std::stof(text->text()), 30.0f, 1e-4f) << text->text();
    EXPECT_NEAR(info->m_fps, 30.0f, 1e-4f);
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Debug_Info, false));
    EXPECT_FALSE(info->IsShow());
}

TEST_F(DebugPanelsTest, TheLetterboxFlipsEveryCameraBetweenFullScreenAndACentredBand) {
    world().screen().width = 1080;
    world().screen().height = 2160;  // one unit wide, two high
    auto* a = Make("A")->AddComponent<platform::Camera>();
    auto* b = Make("B")->AddComponent<platform::Camera>();
    // This camera starts on the right half of the screen, which is neither the full screen nor the
    // band, to cover the case of a foreign viewport.
    b->rect = Rect{0.5f, 0, 0.5f, 1};
    platform::GameObject* go = Make("Playing");
    go->SetActive(false);
    auto* playing = go->AddComponent<UIDebugPlaying>();
    platform::Toggle* letterbox = MakeToggle("Letterbox");
    playing->m_screenScaleTog = letterbox;
    go->SetActive(true);
    Frames(1);

    letterbox->SetIsOn(true);
    // The band is centred: (1 - 0.625) / 2 = 0.1875. On 2160 pixels that is 1350 of picture with
    // 405 left free above and below.
    EXPECT_EQ(a->rect, (Rect{0, 0.1875f, 1, 0.625f}));
    EXPECT_EQ(b->rect, (Rect{0, 0, 1, 1})) << "any other viewport goes back to the full screen";
    // The flip depends on each camera's own viewport and not on the switch's value. Having started
    // apart, the two cameras stay opposite: after this change a is full and b has the band, and
    // each further change swaps them.
    letterbox->SetIsOn(false);
    EXPECT_EQ(a->rect, (Rect{0, 0, 1, 1}));
    letterbox->SetIsOn(true);
    letterbox->SetIsOn(false);
    EXPECT_EQ(a->rect, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(b->rect, (Rect{0, 0.1875f, 1, 0.625f}));
}

TEST_F(DebugPanelsTest, ThePlayControlsEndTheLevelAddCoinsAndSwitchTheStick) {
    platform::GameObject* canvas = Make("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* stickObject = Make("JoyStick");
    stickObject->transform()->SetParent(canvas->transform(), false);
    stickObject->AddComponent<platform::RectTransform>();
    auto* stick = stickObject->AddComponent<JoyStick>();
    // Checked straight after AddComponent with no frame run, so the stick has to initialise while
    // it is being added.
    ASSERT_TRUE(stick->Initialized());

    platform::GameObject* go = Make("Playing");
    go->SetActive(false);
    auto* playing = go->AddComponent<UIDebugPlaying>();
    auto* win = Make("Win")->AddComponent<platform::Button>();
    auto* lose = Make("Lose")->AddComponent<platform::Button>();
    auto* coin = Make("Coin")->AddComponent<platform::Button>();
    platform::Toggle* joystick = MakeToggle("JoyStickToggle");
    playing->m_winBtn = win;
    playing->m_loseBtn = lose;
    playing->m_addCoinBtn = coin;
    // Only the controls used here are assigned. The letterbox switch stays unset, as the buttons
    // do in the letterbox test, so UIDebugPlaying has to cope with missing controls.
    playing->m_joystickTog = joystick;
    go->SetActive(true);
    Frames(1);
    EXPECT_TRUE(joystick->isOn()) << "the switch shows the stick's state";

    win->OnPointerClick();
    // No frame runs between the click and the check, so the state must change inside the click
    // itself.
    EXPECT_EQ(GameController::Instance()->GameState(), EGameState::GameWin);
    lose->OnPointerClick();
    EXPECT_EQ(GameController::Instance()->GameState(), EGameState::GameLose);
    // The pointer leads to the item in the record, so reading count again after the click shows
    // the new amount without another lookup.
    ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
    const int before = coins->count;
    coin->OnPointerClick();
    EXPECT_EQ(coins->count, before + 1000);

    // The count is taken while the stick is registered and compared relatively, so other
    // subscribers do not matter. Switching off must remove exactly one, and switching on must
    // bring back exactly one, which also rules out a double registration.
    const std::size_t subscribed = InputTouch::OnDown().Count();
    joystick->SetIsOn(false);
    EXPECT_FALSE(stick->Initialized());
    EXPECT_FALSE(stickObject->activeSelf());
    EXPECT_EQ(InputTouch::OnDown().Count(), subscribed - 1);
    joystick->SetIsOn(true);
    EXPECT_TRUE(stick->Initialized());
    EXPECT_EQ(InputTouch::OnDown().Count(), subscribed);
}

}  // namespace
}  // namespace brelka::test
