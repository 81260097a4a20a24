#include "flow/SetupGame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/DebuggerSwitches.h"
#include "flow/FlowSceneTest.h"
#include "flow/GameController.h"
#include "flow/SceneChangeController.h"
#include "services/Advertising.h"
#include "services/AnalyticsSDKManager.h"
#include "services/TumbixInterface.h"

namespace brelka::test {
namespace {

class SetupGameTest : public FlowSceneTest {
protected:
    SetupGameTest() { world().State<BK::DebuggerSwitches>().logSwitch = true; }
    std::ptrdiff_t IndexOf(const std::string& text) {
        std::vector<std::string> lines = Lines();
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        return it == lines.end() ? -1 : it - lines.begin();
    }
};

TEST_F(SetupGameTest, StartSceneStartsServicesThenLoadsTheCurrentLevel) {
    WriteScene("Start", R"([{"name": "_AppObject", "components": [{"type": "SetupGame"},
                                                                  {"type": "GameSaverApplication"}]}])");
    ASSERT_NE(scenes().LoadScene("Start"), nullptr);
    ASSERT_TRUE(
        FramesUntil([&] { return GameController::Instance()->GameState() == EGameState::GamePrepare; }));

    // Account before game start, advertising before its bridge, the level last.
    std::ptrdiff_t account = IndexOf("[TalkingData] 统计玩家帐户!!");
    std::ptrdiff_t start = IndexOf("[Brelka] 游戏开始!!");
    std::ptrdiff_t bridge = IndexOf("[kipa] TumbixInterface.Init()");
    std::ptrdiff_t sdkSet = IndexOf("[Brelka] 设置广告SDK：TumbixInterface");
    std::ptrdiff_t change = IndexOf("[lom]开始切换场景");
    ASSERT_GE(account, 0);
    EXPECT_LT(account, start);
    EXPECT_LT(start, bridge);
    EXPECT_LT(bridge, sdkSet);
    EXPECT_LT(sdkSet, change);

    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level1", "GameUI"})) << "the start scene is gone";
    platform::GameObject* app = world().Find("_AppObject");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app, SetupGame::gameObj());
    EXPECT_EQ(app->scene(), &world().PersistentScene());
    EXPECT_EQ(world().application().targetFrameRate(), 60);
    ASSERT_NE(Advertising::Instance()->sdk(), nullptr);
    EXPECT_NE(dynamic_cast<TumbixInterface*>(Advertising::Instance()->sdk().get()), nullptr);

    const auto& talkingData = AnalyticsSDKManager::Instance()->sdks().front()->client().calls();
    std::vector<std::string> calls;
    for (const auto& c : talkingData)
        calls.push_back(c.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"startService", "account", "setAccount", "customEvent"}));
    EXPECT_EQ(talkingData.back().params["eventId"], "GameStart");
}

TEST_F(SetupGameTest, WithoutTheApplicationObjectNothingStarts) {
    WriteScene("Start", R"([{"name": "Bootstrap", "components": [{"type": "SetupGame"}]}])");
    ASSERT_NE(scenes().LoadScene("Start"), nullptr);
    Frames(30);
    EXPECT_TRUE(console().Contains("[Brelka] Game Obj _AppObject is not exist! Exit this game",
                                   platform::LogType::Error));
    EXPECT_EQ(world().FindObjectOfType<AnalyticsSDKManager>(), nullptr) << "no analytics call";
    EXPECT_EQ(world().FindObjectOfType<SceneChangeController>(), nullptr) << "no level load";
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Start"}));
    EXPECT_EQ(SetupGame::gameObj(), nullptr);
}

}  // namespace
}  // namespace brelka::test
