#include "flow/GamePause.h"

#include <gtest/gtest.h>

#include "flow/FlowSceneTest.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "flow/SceneChangeController.h"
#include "save/GameSaverApplication.h"

namespace brelka::test {
namespace {

class GamePauseTest : public FlowSceneTest {
protected:
    GamePauseTest() {
        platform::GameObject* app = Make("_AppObject");
        app->AddComponent<GameSaverApplication>();
        world().DontDestroyOnLoad(app);
        GamePause::OnPauseChanged().Add([this](bool p) { shown.push_back(p); });
        GameLevelManager::Instance()->LoadCurrentLevel();
        FramesUntil([] { return SceneChangeController::Instance()->runningChanges() == 0; });
    }
    std::filesystem::path Save() { return world().application().persistentDataPath() / "SaveData_1"; }
    std::vector<bool> shown;
};

TEST_F(GamePauseTest, GoingToTheBackgroundDuringPlayStopsTimeUntilThePlayerResumes) {
    GameController::Instance()->GamePlaying();
    GamePause& pause = *GamePause::Instance();
    world().SetPaused(true);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_EQ(shown, (std::vector<bool>{true}));
    EXPECT_TRUE(std::filesystem::exists(Save())) << "the save on pause still happens";

    double before = world().time().time();
    world().SetPaused(false);
    Frames(30);
    EXPECT_TRUE(pause.IsPaused()) << "back in front, still paused";
    EXPECT_DOUBLE_EQ(world().time().time(), before);

    pause.Resume();
    Frames(30);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_GT(world().time().time(), before);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(GamePauseTest, OutsidePlayTheBackgroundPausesNothing) {
    ASSERT_EQ(GameController::Instance()->GameState(), EGameState::GamePrepare);
    world().SetPaused(true);
    EXPECT_FALSE(GamePause::Instance()->IsPaused());
    EXPECT_TRUE(shown.empty());
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
}

TEST_F(GamePauseTest, RestartResumesAndLoadsTheLevelAgain) {
    GameController::Instance()->GamePlaying();
    GamePause& pause = *GamePause::Instance();
    pause.Pause();
    pause.Restart();
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    ASSERT_TRUE(
        FramesUntil([] { return GameController::Instance()->GameState() == EGameState::GamePrepare; }));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level1", "GameUI"}));
}

}  // namespace
}  // namespace brelka::test
