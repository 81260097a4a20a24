#include "flow/GameController.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/Debugger.h"
#include "diagnostics/DebuggerSwitches.h"
#include "events/EventManager.h"
#include "flow/GameLevelManager.h"
#include "services/AnalyticsSDKManager.h"
#include "support/WorldTest.h"

namespace brelka::test {
namespace {

struct Announcement {
    int key;
    EGameState stateSeen;  // GameController's state while the listener runs
    std::size_t linesLoggedBefore;
    bool operator==(const Announcement&) const = default;
    friend void PrintTo(const Announcement& a, std::ostream* os) {
        *os << "{key " << a.key << ", seen " << ToString(a.stateSeen) << ", after " << a.linesLoggedBefore
            << " lines}";
    }
};

class GameControllerTest : public WorldTest {
protected:
    GameControllerTest() {
        // Show the ordinary-level state-change line too (dropped by the default switches).
        world().State<BK::DebuggerSwitches>().logSwitch = true;
        BK::Debugger::Start();            // the log's own start line is not the controller's
        AnalyticsSDKManager::Instance();  // its adapters announce themselves once
        console().Clear();
        for (int key = 0; key <= 7; ++key)
            EventManager::Instance()->AddListener(key, EventHandle::Bind(this, &GameControllerTest::OnEvent));
    }
    bool OnEvent(const IEvent& e) {
        announced.push_back({e.GetKey(), controller().GameState(), console().entries().size()});
        return true;
    }
    GameController& controller() { return *GameController::Instance(); }
    /// Makes the shipped level with that index (1 to 5) current; its scene change is not
    /// stepped, and its lines are cleared.
    void SetLevelIndex(int index) {
        GameLevelManager::Instance()->LoadLevel(3010100 + index);
        Clear();
    }
    /// Messages without their time stamps.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : const_cast<GameControllerTest*>(this)->console().entries()) {
            std::size_t cut = e.message.find("]: ");
            out.push_back(cut == std::string::npos ? e.message : e.message.substr(cut + 3));
        }
        return out;
    }
    void Clear() {
        console().Clear();
        announced.clear();
    }

    std::vector<Announcement> announced;
};

struct EntryCase {
    EGameState state;
    std::vector<std::string> lines;
};

class GameControllerEntryTest : public GameControllerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(GameControllerEntryTest, EntryLogsChangesReportsAndThenAnnouncesTheState) {
    const EntryCase& c = GetParam();
    SetLevelIndex(3);
    controller().ChangeState(c.state);
    EXPECT_EQ(controller().GameState(), c.state);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(announced, (std::vector<Announcement>{{static_cast<int>(c.state), c.state, c.lines.size()}}))
        << "one event with the state's key, after every line, seeing the new state";
}

INSTANTIATE_TEST_SUITE_P(
    States, GameControllerEntryTest,
    ::testing::Values(
        EntryCase{EGameState::GamePrepare,
                  {"[Brelka] GameController.GamePrepare()  游戏准备",
                   "[Brelka] GameController.UpdateState()  CurState = None  NextState = GamePrepare"}},
        EntryCase{EGameState::GamePlaying,
                  {"[Brelka] GameController.GamePlaying()  游戏开始",
                   "[Brelka] GameController.UpdateState()  CurState = None  NextState = GamePlaying",
                   "[Brelka] 进入关卡!! level idx = 3",
                   "<color=#FF0000> [TalkingData] 关卡开始!! eventID:关卡开始 关卡:3 </color>"}},
        EntryCase{EGameState::GameWin,
                  {"[Brelka] GameController.GameWin()  游戏胜利",
                   "[Brelka] GameController.UpdateState()  CurState = None  NextState = GameWin",
                   "[Brelka] 关卡胜利!! level idx = 3 score = 0",
                   "<color=#FF0000> [TalkingData] 关卡完成!! eventID:关卡完成 关卡:3  分数：0 </color>"}},
        EntryCase{EGameState::GameLose,
                  {"[Brelka] GameController.GameLose()  游戏失败",
                   "[Brelka] GameController.UpdateState()  CurState = None  NextState = GameLose",
                   "[Brelka] 关卡失败!! level idx = 3",
                   "<color=#FF0000> [TalkingData] 关卡失败!! eventID:关卡失败 关卡:3</color>"}},
        EntryCase{EGameState::Shop,
                  {"[Brelka] GameController.Shop()  游戏商城",
                   "[Brelka] GameController.UpdateState()  CurState = None  NextState = Shop",
                   "[Brelka] 打开商城界面"}}));

TEST_F(GameControllerTest, AskingForTheCurrentStateAgainReportsAndAnnouncesWithoutAChangeLine) {
    SetLevelIndex(2);
    controller().ChangeState(EGameState::GamePlaying);
    Clear();
    controller().ChangeState(EGameState::GamePlaying);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "[Brelka] GameController.GamePlaying()  游戏开始", "[Brelka] 进入关卡!! level idx = 2",
                  "<color=#FF0000> [TalkingData] 关卡开始!! eventID:关卡开始 关卡:2 </color>"}));
    EXPECT_EQ(announced, (std::vector<Announcement>{{2, EGameState::GamePlaying, 3}}));
}

TEST_F(GameControllerTest, ChangeLineNamesThePreviousState) {
    controller().GamePrepare();
    controller().ChangeState(EGameState::Shop);
    controller().ChangeState(EGameState::GamePrepare);
    std::vector<std::string> changes;
    for (const std::string& line : Lines())
        if (line.find("UpdateState") != std::string::npos)
            changes.push_back(line);
    EXPECT_EQ(changes, (std::vector<std::string>{
                           "[Brelka] GameController.UpdateState()  CurState = None  NextState = GamePrepare",
                           "[Brelka] GameController.UpdateState()  CurState = GamePrepare  NextState = Shop",
                           "[Brelka] GameController.UpdateState()  CurState = Shop  NextState = GamePrepare",
                       }));
    EXPECT_EQ(announced.size(), 3u);
}

TEST_F(GameControllerTest, NoneAndUnknownValuesChangeNothing) {
    controller().GamePrepare();
    Clear();
    controller().ChangeState(EGameState::None);
    controller().ChangeState(static_cast<EGameState>(6));
    controller().ChangeState(static_cast<EGameState>(-1));
    EXPECT_EQ(controller().GameState(), EGameState::GamePrepare);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(announced.empty());
}

TEST_F(GameControllerTest, WithoutACurrentLevelTheIndexReportedIsZero) {
    controller().GameWin();
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[Brelka] GameController.GameWin()  游戏胜利",
                           "[Brelka] GameController.UpdateState()  CurState = None  NextState = GameWin",
                           "[Brelka] 关卡胜利!! level idx = 0 score = 0",
                           "[Brelka] LevelComplete 没有通过StartGame进入游戏，不知道关卡索引",
                       }));
}

TEST_F(GameControllerTest, PlayingAndGameOverFollowTheState) {
    struct Case {
        EGameState state;
        bool playing, over;
    };
    const Case cases[] = {{EGameState::GamePrepare, false, false},
                          {EGameState::GamePlaying, true, false},
                          {EGameState::GameWin, false, true},
                          {EGameState::GameLose, false, true},
                          {EGameState::Shop, false, false}};
    EXPECT_EQ(controller().GameState(), EGameState::None);
    EXPECT_FALSE(controller().IsPlaying());
    EXPECT_FALSE(controller().IsGameOver());
    for (const Case& c : cases) {
        controller().ChangeState(c.state);
        EXPECT_EQ(controller().IsPlaying(), c.playing) << ToString(c.state);
        EXPECT_EQ(controller().IsGameOver(), c.over) << ToString(c.state);
    }
}

TEST_F(GameControllerTest, ControllerIsOnePersistentInstance) {
    GameController* c = GameController::Instance();
    EXPECT_EQ(c, GameController::Instance());
    EXPECT_EQ(c->gameObject()->name(), "GameController");
    EXPECT_EQ(c->gameObject()->scene(), &world().PersistentScene());
}

}  // namespace
}  // namespace brelka::test
