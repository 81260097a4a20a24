#include "flow/GameLevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/DebuggerSwitches.h"
#include "events/EventManager.h"
#include "flow/FlowSceneTest.h"
#include "flow/GameController.h"
#include "flow/SceneChangeController.h"
#include "save/GameSaver.h"

namespace brelka::test {
namespace {

constexpr int kLevel1 = 3010101;
constexpr int kLevel5 = 3010105;

class GameLevelManagerTest : public FlowSceneTest {
protected:
    GameLevelManagerTest() {
        world().State<BK::DebuggerSwitches>().logSwitch = true;
        EventManager::Instance()->AddListener(EEventType::Game_Prepare, [this](const IEvent&) {
            prepares.push_back(Lines());
            return true;
        });
    }
    GameLevelManager& levels() { return *GameLevelManager::Instance(); }
    bool ChangeDone() { return SceneChangeController::Instance()->runningChanges() == 0; }
    bool Contains(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    /// The lines logged before each Game_Prepare.
    std::vector<std::vector<std::string>> prepares;
};

TEST_F(GameLevelManagerTest, WithoutALevelTheNameAndIndexAreEmpty) {
    EXPECT_EQ(levels().GetCurLevelIdx(), 0);
    EXPECT_EQ(levels().GetCurLevelName(), "无");
}

TEST_F(GameLevelManagerTest, AnUnknownLevelIsAnErrorAndLoadsNothing) {
    levels().LoadLevel(kLevel1);
    levels().LoadLevel(42);
    EXPECT_TRUE(console().Contains("[Brelka] 没有这一关 id=42", platform::LogType::Error));
    EXPECT_EQ(levels().GetCurLevelName(), "无");
    EXPECT_EQ(levels().GetCurLevelIdx(), 0);
    EXPECT_EQ(SceneChangeController::Instance()->runningChanges(), 1) << "only the first level's change";
}

TEST_F(GameLevelManagerTest, LoadingALevelChangesToItsSceneAndTheUserInterfaceThenPrepares) {
    levels().LoadLevel(kLevel1 + 2);
    EXPECT_EQ(levels().GetCurLevelName(), "第三关") << "the level answers while it loads";
    EXPECT_EQ(levels().GetCurLevelIdx(), 3);
    ASSERT_TRUE(FramesUntil([&] {
        EXPECT_TRUE(prepares.empty() || ChangeDone()) << "prepare only after the change";
        return ChangeDone();
    }));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level3", "GameUI"}));
    EXPECT_EQ(world().ActiveScene()->name(), "Level3");
    ASSERT_EQ(prepares.size(), 1u);
    EXPECT_TRUE(Contains(prepares[0], "[lom]切换场景完成"));
    EXPECT_TRUE(Contains(prepares[0], "[Brelka] 加载Level3场景成功"));
    EXPECT_EQ(GameController::Instance()->GameState(), EGameState::GamePrepare);
}

TEST_F(GameLevelManagerTest, WinningUnlocksAndLoadsTheNextLevelAndSaves) {
    levels().LoadCurrentLevel();
    ASSERT_TRUE(FramesUntil([&] { return ChangeDone(); }));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level1", "GameUI"}));

    levels().UnlockLevel();
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, kLevel1 + 1);
    EXPECT_TRUE(std::filesystem::exists(world().application().persistentDataPath() / "SaveData_1"));
    ASSERT_TRUE(FramesUntil([&] { return ChangeDone(); }));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level2", "GameUI"}));
    EXPECT_EQ(levels().GetCurLevelIdx(), 2);
    EXPECT_EQ(prepares.size(), 2u);
}

TEST_F(GameLevelManagerTest, PassingTheLastLevelLoadsItAgain) {
    ObjPlayer& record = GameSaver::Instance().Record();
    for (int id = kLevel1; id < kLevel5; ++id)
        record.levels.LevelPassed(0);
    ASSERT_EQ(record.levels.currentLevelID, kLevel5);
    console().Clear();

    levels().UnlockLevel();
    EXPECT_TRUE(console().Contains("[Brelka] 这是最后一关"));
    EXPECT_EQ(record.levels.currentLevelID, kLevel5);
    ASSERT_TRUE(FramesUntil([&] { return ChangeDone(); }));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level5", "GameUI"}));
}

}  // namespace
}  // namespace brelka::test
