// The shipped "GameUI" scene, loaded as the game loads it and driven through the scripted
// pointer on a portrait phone screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameConsts.h"
#include "events/EventCenter.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "flow/GamePause.h"
#include "input/InputComponents.h"
#include "input/InputTouch.h"
#include "input/JoyStick.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "save/GameSaver.h"
#include "support/WorldTest.h"
#include "ui/MainUI.h"
#include "ui/UIBasePanel.h"
#include "ui/UiComponents.h"

namespace brelka::test {
namespace {

using platform::Vector2;

// Loads the shipped scene anew for each test and plays it much as a user would: a tap is a
// scripted press and release at the centre of a control, found by its path in the scene. Where the
// route does not matter, a test sets the state directly through the game controller. Outcomes are
// read from the panels, the texts, the controller and the save record. Input takes effect only
// when a frame is stepped, so the helpers run frames themselves.
class GameUITest : public WorldTest {
public:
    GameUITest() {
        platform::InstallEngine(world());
        auto& registry = platform::ComponentRegistry::Of(world());
        // The scene's components are created through this registry, so their types have to be
        // registered before LoadScene runs.
        RegisterInputComponents(registry);
        RegisterUiComponents(registry);
        platform::LoadError error;
        scene = platform::SceneManager::Of(world()).LoadScene("GameUI", &error);
        // The fatal gtest assertions cannot be used in a constructor, so a failed load is recorded
        // here and the test body still runs.
        EXPECT_NE(scene, nullptr) << error.ToString();
        Frames(1);
    }
    /// An object by its path from a root, hidden ones included.
    platform::GameObject* Find(const std::string& path) {
        // Only the first name is looked up in the world; the rest is resolved from that root's
        // transform. "Canvas/HUD/CountDown" splits into "Canvas" and "HUD/CountDown". Without a
        // slash, substr(0, npos) is the whole path and the root itself is returned.
        const std::size_t slash = path.find('/');
        platform::GameObject* go = world().Find(path.substr(0, slash));
        if (go && slash != std::string::npos) {
            platform::Transform* t = go->transform()->Find(path.substr(slash + 1));
            go = t ? t->gameObject() : nullptr;
        }
        // A wrong path fails the test with the path in the message but does not stop it; the null
        // is handed on to the caller.
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    T* Get(const std::string& path) {
        platform::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// The centre of an object's rectangle on the screen.
    Vector2 CentreOf(const std::string& path) {
        auto* r = Get<platform::RectTransform>(path);
        // A point with negative coordinates lies off the screen, so a tap on a control that was
        // not found presses nothing by accident.
        if (!r)
            return {-1, -1};
        platform::Rect p = r->pixelRect();
        return {p.x + p.width / 2, p.y + p.height / 2};
    }
    // Press and release each get a frame of their own. Set within one frame, the press would be
    // overwritten before the input was read. A tap therefore moves the world on by two frames.
    void Tap(Vector2 at) {
        world().scriptedInput().SetMouse(at, true);
        Frames(1);
        world().scriptedInput().SetMouse(at, false);
        Frames(1);
    }
    void Tap(const std::string& path) { Tap(CentreOf(path)); }
    // The lookup goes by the base class, so one helper serves every kind of panel. A missing panel
    // counts as hidden, but Find has already failed the test by then.
    bool Shown(const std::string& panel) {
        auto* p = Get<UIBasePanel>("Canvas/" + panel);
        return p && p->IsShow();
    }
    EGameState State() { return GameController::Instance()->GameState(); }
    // Tests check the panels right after this call without stepping a frame, so they rely on the
    // state change reaching the panels before ChangeState returns.
    void Enter(EGameState s) { GameController::Instance()->ChangeState(s); }
    // Collects only errors and exceptions; warnings and plain messages do not make the load test
    // fail.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : console().entries())
            if (e.type == platform::LogType::Error || e.type == platform::LogType::Exception)
                out.push_back(e.message);
        return out;
    }

    platform::Scene* scene = nullptr;
    const Vector2 open{540, 1100};  // a point of the screen no control covers
};

TEST_F(GameUITest, LoadsWithoutAnErrorAndEveryPanelStartsHidden) {
    // The streamed message is evaluated only when the expectation fails, which means the list has
    // an entry, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    for (const char* panel : {"Prepare", "Playing", "Win", "Lose", "Shop", "DebugInfo", "Debug", "Pause"})
        EXPECT_FALSE(Shown(panel)) << panel;
    auto* icon = Get<platform::Image>("Canvas/HUD/Coins/Icon");
    // These two checks are fatal because the lines after them dereference the icon and its sprite.
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->sprite()) << "the coin icon comes from the item table's atlas";
    EXPECT_EQ(icon->sprite()->name, "coin");
    EXPECT_FALSE(Find("Canvas/JoyStick")->activeSelf()) << "the stick shows only while pressed";
    EXPECT_FALSE(Find("Canvas/HUD/CountDown")->activeSelf());
}

TEST_F(GameUITest, ThePanelsFollowEveryStateChangeAndAPressOutsideTheControlsStartsPlay) {
    Enter(EGameState::GamePrepare);
    EXPECT_TRUE(Shown("Prepare"));
    EXPECT_TRUE(Shown("Debug"));
    // This press goes through the input rather than through Enter, since the start of play by
    // touch is what is being tested.
    Tap(open);
    EXPECT_EQ(State(), EGameState::GamePlaying);
    EXPECT_FALSE(Shown("Prepare"));
    EXPECT_TRUE(Shown("Playing"));
    EXPECT_FALSE(Shown("Debug"));

    Tap("Canvas/Playing/PlayingRoot/Win");
    EXPECT_EQ(State(), EGameState::GameWin);
    EXPECT_TRUE(Shown("Win"));
    EXPECT_FALSE(Shown("Playing"));

    Enter(EGameState::GamePrepare);
    EXPECT_FALSE(Shown("Win"));
    // Play is entered directly this time; the start by touch was covered above and only the way to
    // the Lose button is needed.
    Enter(EGameState::GamePlaying);
    Tap("Canvas/Playing/PlayingRoot/Lose");
    EXPECT_EQ(State(), EGameState::GameLose);
    EXPECT_TRUE(Shown("Lose"));
    EXPECT_FALSE(Shown("Playing"));
}

TEST_F(GameUITest, TheShopButtonOpensTheShopWhichOnlyItsCloseButtonCloses) {
    Enter(EGameState::GamePrepare);
    Tap("Canvas/Prepare/PrepareRoot/ShopButton");
    EXPECT_EQ(State(), EGameState::Shop) << "a press on the shop button does not start play";
    EXPECT_TRUE(Shown("Shop"));
    EXPECT_TRUE(Shown("Prepare")) << "the prepare panel does not hear the shop";
    // The same point started play in the test before. Here the state is Shop, so the press must be
    // ignored.
    Tap(open);  // on the shop's backdrop: nothing happens
    EXPECT_EQ(State(), EGameState::Shop);
    EXPECT_TRUE(Shown("Shop"));
    Tap("Canvas/Shop/ShopRoot/CloseButton");
    EXPECT_EQ(State(), EGameState::GamePrepare);
    EXPECT_FALSE(Shown("Shop"));
    // Closing the shop leads back to GamePrepare, where the start by touch has to work again
    // although the shop came in between.
    Tap(open);
    EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(GameUITest, TheCoinButtonsOfThePlayingPanelMoveTheCounter) {
    ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
    ASSERT_NE(coins, nullptr);
    // The amounts are relative to what the new record holds, so a different starting balance does
    // not break the test.
    const int start = coins->count;
    Enter(EGameState::GamePlaying);
    Tap("Canvas/Playing/PlayingRoot/AddCoin");
    EXPECT_EQ(coins->count, start + 2000);
    EXPECT_EQ(Get<platform::Text>("Canvas/HUD/Coins/Count")->text(), std::to_string(start + 2000));
    Tap("Canvas/Playing/PlayingRoot/ReduceCoin");
    // The second button takes 500 away: start + 2000 - 500 = start + 1500. The counter has to
    // follow within the frames of the tap.
    EXPECT_EQ(Get<platform::Text>("Canvas/HUD/Coins/Count")->text(), std::to_string(start + 1500));
}

TEST_F(GameUITest, TheWaveCountdownShowsTheWholeSecondsLeft) {
    struct Case {
        float delay;
        // A null text means that the box must be hidden at that time. The readings of a case must
        // be in rising order, since the loop below can only step time forward.
        std::vector<std::pair<double, const char*>> readings;  // seconds after the start, text
    };
    // The remaining time is rounded up. With a delay of 2.5, at 0.4 there are 2.1 s left and the
    // text is 3, at 0.6 there are 1.9 s left and it is 2, and at 2.6 the box is gone. A delay of
    // 0.5 shows no box at all, while 0.6 still does. The readings keep about 0.1 s away from each
    // change, so the length of a frame cannot tip them.
    const Case cases[] = {
        {0.5f, {{0.1, nullptr}}},
        {0.6f, {{0.1, "1"}, {0.5, "1"}, {0.7, nullptr}}},
        {2.5f, {{0.1, "3"}, {0.4, "3"}, {0.6, "2"}, {1.4, "2"}, {1.6, "1"}, {2.4, "1"}, {2.6, nullptr}}},
    };
    platform::GameObject* box = Find("Canvas/HUD/CountDown");
    auto* seconds = Get<platform::Text>("Canvas/HUD/CountDown/Seconds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // The start is taken just before the dispatch, because time has already run on in the
        // earlier cases.
        const double start = world().time().time();
        Utility::EventCenter::Dispatch<float>("CountDown", c.delay);
        for (const auto& [at, reading] : c.readings) {
            // Steps to the first frame at or past the reading, which can be up to a frame later
            // than the time given.
            while (world().time().time() - start < at)
                Frames(1);
            EXPECT_EQ(box->activeSelf(), reading != nullptr) << "at " << at;
            if (reading) {
                EXPECT_EQ(seconds->text(), reading) << "at " << at;
            }
        }
        // Longer than the longest delay of 2.5 s, so no countdown is left over when the next case
        // begins.
        Seconds(3);
    }
}

TEST_F(GameUITest, ADragOutsideTheControlsMovesTheStickAndAPressOnAButtonDoesNot) {
    Enter(EGameState::GamePrepare);
    Tap(open);  // starts play
    platform::GameObject* stick = Find("Canvas/JoyStick");
    InputTouch* input = InputTouch::Instance();
    // The pointer goes down here, and this point becomes the origin from which the drag is
    // measured.
    world().scriptedInput().SetMouse({300, 700}, true);
    Frames(1);
    EXPECT_TRUE(stick->activeSelf());
    world().scriptedInput().SetMouse({300, 800}, true);
    Frames(1);
    // The direction is the offset from the press in screen pixels, neither normalised nor clamped
    // here: (300, 800) - (300, 700) = (0, 100).
    EXPECT_EQ(input->Direction(), Vector2(0, 100));
    world().scriptedInput().SetMouse({300, 800}, false);
    Frames(1);
    EXPECT_FALSE(stick->activeSelf());

    // A press that begins on a control belongs to that control. Held for two frames, it must
    // neither show the stick nor count as a touch for the game.
    world().scriptedInput().SetMouse(CentreOf("Canvas/Playing/PlayingRoot/AddCoin"), true);
    Frames(2);
    EXPECT_FALSE(stick->activeSelf());
    EXPECT_FALSE(input->Clicking());
    world().scriptedInput().SetMouse({0, 0}, false);
    Frames(1);
}

TEST_F(GameUITest, TheDebugPanelListsTheLevelsAndSwitchesTheReadoutTheLetterboxAndTheStick) {
    Enter(EGameState::GamePrepare);
    EXPECT_FALSE(Find("Canvas/Debug/DebugRoot/DebugPanel")->activeSelf());
    Tap("Canvas/Debug/DebugRoot/DebugButton");
    EXPECT_TRUE(Find("Canvas/Debug/DebugRoot/DebugPanel")->activeSelf());
    EXPECT_EQ(State(), EGameState::GamePrepare) << "a press on the debug button does not start play";

    platform::Transform* list = Find("Canvas/Debug/DebugRoot/DebugPanel/Levels/LevelList")->transform();
    // Fatal, because the next line takes the first child without a check.
    ASSERT_EQ(list->childCount(), 5) << "one button per level of the table";
    EXPECT_EQ(list->GetChild(0)->gameObject()->GetComponentInChildren<platform::Text>()->text(), "第一关");

    Tap("Canvas/Debug/DebugRoot/DebugPanel/Playing/Fps");
    EXPECT_TRUE(Shown("DebugInfo"));
    // The readout gets a couple of frames after being switched on to write its text.
    Frames(2);
    EXPECT_FALSE(Get<platform::Text>("Canvas/DebugInfo/DebugInfoRoot/Value")->text().empty());

    auto* stickToggle = Get<platform::Toggle>("Canvas/Debug/DebugRoot/DebugPanel/Playing/Stick");
    EXPECT_TRUE(stickToggle->isOn()) << "the stick is registered";
    Tap("Canvas/Debug/DebugRoot/DebugPanel/Playing/Stick");
    // The argument makes the search include inactive objects. The stick's object is inactive
    // unless it is being pressed, so a search of active objects only would not find it.
    EXPECT_FALSE(world().FindObjectOfType<JoyStick>(true)->Initialized());
    Tap("Canvas/Debug/DebugRoot/DebugPanel/Playing/Stick");
    EXPECT_TRUE(world().FindObjectOfType<JoyStick>(true)->Initialized());

    ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
    const int start = coins->count;
    Tap("Canvas/Debug/DebugRoot/DebugPanel/Playing/AddCoin");
    // This button adds 1000, unlike the one on the playing panel, which adds 2000.
    EXPECT_EQ(coins->count, start + 1000);

    Tap("Canvas/Debug/DebugRoot/DebugPanel/Playing/Win");
    EXPECT_EQ(State(), EGameState::GameWin);
    // The debug panel shows only during GamePrepare, so the state has to return there before Lose
    // can be tapped. The inner panel opened earlier is still open and needs no second tap on its
    // button.
    Enter(EGameState::GamePrepare);
    Tap("Canvas/Debug/DebugRoot/DebugPanel/Playing/Lose");
    EXPECT_EQ(State(), EGameState::GameLose);
}

TEST_F(GameUITest, TheWinPanelOfTheLastLevelSaysEveryLevelIsDoneAndOffersItAgain) {
    struct Case {
        int level;
        const char* title;
        const char* caption;
    };
    // The last level comes in the middle, so the third case also proves that the ordinary title
    // and caption return after the special ones.
    const Case cases[] = {
        {3010104, "胜利", "下一关"}, {3010105, "全部通关", "再玩一次"}, {3010101, "胜利", "下一关"}};
    auto* title = Get<platform::Text>("Canvas/Win/WinRoot/Title");
    auto* caption = Get<platform::Text>("Canvas/Win/WinRoot/NextButton/Label");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(caption, nullptr);
    for (const Case& c : cases) {
        GameLevelManager::Instance()->LoadLevel(c.level);  // current from now; the change is never stepped
        // Play lies between two rounds, so GameWin is entered as a new state each time and the
        // texts are filled for the level just made current.
        Enter(EGameState::GamePlaying);
        Enter(EGameState::GameWin);
        ASSERT_TRUE(Shown("Win"));
        EXPECT_EQ(title->text(), c.title) << c.level;
        EXPECT_EQ(caption->text(), c.caption) << c.level;
    }
}

TEST_F(GameUITest, ThePauseButtonOrEscapePausesDuringPlayAndEscapeOrResumeGoesOn) {
    // The key is released with a frame of its own, so that the next call is seen as a new press
    // and not as a key still held down.
    auto escape = [&] {
        world().scriptedInput().PressKey(platform::KeyCode::Escape);
        Frames(1);
        world().scriptedInput().ReleaseKey(platform::KeyCode::Escape);
        Frames(1);
    };
    GamePause& pause = *GamePause::Instance();
    Enter(EGameState::GamePrepare);
    escape();
    EXPECT_FALSE(pause.IsPaused()) << "nothing to pause before play";
    // Asks for activeInHierarchy because the button is hidden through its panel's root; its own
    // active flag need not change.
    EXPECT_FALSE(Find("Canvas/Playing/PlayingRoot/PauseButton")->activeInHierarchy());

    Tap(open);
    ASSERT_EQ(State(), EGameState::GamePlaying);
    Tap("Canvas/Playing/PlayingRoot/PauseButton");
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_TRUE(Shown("Pause"));
    // Game time stands still while paused, but frames go on and input is still read. Resuming must
    // therefore not wait for game time to pass, or Escape could not end the pause.
    EXPECT_EQ(world().time().timeScale(), 0);
    escape();
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(world().time().timeScale(), 1);

    escape();
    EXPECT_TRUE(pause.IsPaused());
    Tap("Canvas/Pause/PauseRoot/ResumeButton");
    EXPECT_FALSE(pause.IsPaused());
    // Pausing is kept apart from the game state, which is GamePlaying before and after it.
    EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(GameUITest, ALevelButtonMakesItsLevelCurrentBeforeLoadingIt) {
    Enter(EGameState::GamePrepare);
    Tap("Canvas/Debug/DebugRoot/DebugButton");
    platform::Transform* list = Find("Canvas/Debug/DebugRoot/DebugPanel/Levels/LevelList")->transform();
    ASSERT_GE(list->childCount(), 2);
    auto* second = list->GetChild(1)->gameObject()->GetComponent<platform::RectTransform>();
    platform::Rect r = second->pixelRect();
    // The button is reached by its position in the list rather than by a path, so its centre is
    // worked out here in the way CentreOf does it.
    Tap(Vector2(r.x + r.width / 2, r.y + r.height / 2));
    // Both places must agree on the new level: the saved record and the level manager.
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010102);
    ASSERT_TRUE(GameLevelManager::Instance()->currentLevel());
    EXPECT_EQ(GameLevelManager::Instance()->currentLevel()->ID, 3010102) << "and the level is loading";
}

}  // namespace
}  // namespace brelka::test
