#include "flow/SceneChangeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "diagnostics/DebuggerSwitches.h"
#include "flow/ChangeSceneLoading.h"
#include "flow/FlowSceneTest.h"

namespace brelka::test {
namespace {

class SceneChangeControllerTest : public FlowSceneTest {
protected:
    SceneChangeControllerTest() {
        world().State<BK::DebuggerSwitches>().logSwitch = true;  // the change logs at the ordinary level
        scenes().LoadScene("Level1");
        scenes().LoadScene("GameUI");
        console().Clear();
    }
    SceneChangeController& controller() { return *SceneChangeController::Instance(); }
    bool Done() { return controller().runningChanges() == 0; }
    std::size_t LineIndex(const std::string& line) {
        std::vector<std::string> lines = Lines();
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
};

TEST_F(SceneChangeControllerTest, ReplacesEveryOpenSceneBehindTheLoadingScreen) {
    platform::GameObject* kept = Make("Kept");
    world().DontDestroyOnLoad(kept);
    int finished = 0;
    std::size_t linesAtFinish = 0;
    controller().m_finish = [&] {
        ++finished;
        linesAtFinish = Lines().size();
    };

    controller().StartChange({"Level2", "GameUI"});
    std::vector<ELoadingSceneState> states;
    std::vector<float> progress;
    long long level2Loaded = -1, uiLoaded = -1;
    int uiSeen = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (auto* loading = world().FindObjectOfType<ChangeSceneLoading>()) {
            if (states.empty() || states.back() != loading->m_loadingSceneState)
                states.push_back(loading->m_loadingSceneState);
            float value = loading->m_loadSlider->value();
            if (progress.empty() || progress.back() != value)
                progress.push_back(value);
        }
        platform::Scene* level2 = world().GetSceneByName("Level2");
        if (level2 && level2->isLoaded() && level2Loaded < 0)
            level2Loaded = world().time().frameCount();
        // GameUI is open at the start, goes, and comes back: count its second coming.
        platform::Scene* ui = world().GetSceneByName("GameUI");
        if (ui && ui->isLoaded() && world().GetSceneByName("GameLoading") && level2 && uiLoaded < 0) {
            uiLoaded = world().time().frameCount();
            ++uiSeen;
        }
        return Done();
    }));

    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level2", "GameUI"}));
    EXPECT_EQ(world().ActiveScene()->name(), "Level2");
    EXPECT_EQ(world().Find("Arena1"), nullptr);
    EXPECT_NE(world().Find("Arena2"), nullptr);
    EXPECT_NE(world().Find("Kept"), nullptr) << "objects kept across loads survive";
    EXPECT_EQ(level2Loaded, uiLoaded) << "the new scenes are activated in the same frame";
    EXPECT_EQ(uiSeen, 1);

    EXPECT_LT(LineIndex("[lom]卸载当前场景,场景数量:3"), Lines().size())
        << "both open scenes and the loading scene are counted";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(linesAtFinish, LineIndex("[lom]切换场景完成") + 1) << "finish runs right after the last line";
    EXPECT_FALSE(controller().m_finish) << "the finish callback is cleared";

    EXPECT_EQ(states,
              (std::vector<ELoadingSceneState>{ELoadingSceneState::None, ELoadingSceneState::StartIn,
                                               ELoadingSceneState::InFinish, ELoadingSceneState::Stay,
                                               ELoadingSceneState::StartOut, ELoadingSceneState::OutFinish}));
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 1.0f}));
}

TEST_F(SceneChangeControllerTest, WithoutASliderTheScreenGoesOutOnTheNextFrame) {
    WriteScene("GameLoading", R"([{"name": "Loading", "components": [{"type": "ChangeSceneLoading"}]}])");
    controller().StartChange({"Level2"});
    long long startOut = -1, outFinish = -1;
    ASSERT_TRUE(FramesUntil([&] {
        if (auto* loading = world().FindObjectOfType<ChangeSceneLoading>()) {
            if (loading->m_loadingSceneState == ELoadingSceneState::StartOut && startOut < 0)
                startOut = world().time().frameCount();
            if (loading->m_loadingSceneState == ELoadingSceneState::OutFinish && outFinish < 0)
                outFinish = world().time().frameCount();
        }
        return Done();
    }));
    ASSERT_GE(startOut, 0);
    EXPECT_EQ(outFinish, startOut + 1);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level2"}));
}

TEST_F(SceneChangeControllerTest, MidActionRunsBetweenTheUnloadsAndTheLoadsAndStaysSet) {
    std::vector<std::string> openAtMid;
    controller().m_loadSceneMidAction = [&] { openAtMid = SceneNames(); };
    controller().StartChange({"Level3"});
    ASSERT_TRUE(FramesUntil([&] { return Done(); }));
    EXPECT_EQ(openAtMid, (std::vector<std::string>{"GameLoading"}));
    EXPECT_TRUE(controller().m_loadSceneMidAction);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level3"}));
}

TEST_F(SceneChangeControllerTest, CallbackErrorsAreLoggedAndTheChangeEnds) {
    struct Case {
        const char* name;
        std::function<void(SceneChangeController&)> arm;
        const char* line;
    };
    const Case cases[] = {
        {"mid", [](auto& c) { c.m_loadSceneMidAction = [] { throw std::runtime_error("mid broke"); }; },
         "[lom]加载场景中回调报错:mid broke"},
        {"finish before out",
         [](auto& c) { c.m_loadSceneFinish = [] { throw std::runtime_error("out broke"); }; },
         "[lom]加载场景结束前,回调报错,out broke"},
        {"finish", [](auto& c) { c.m_finish = [] { throw std::runtime_error("end broke"); }; },
         "[lom]加载场景结束,回调报错,end broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console().Clear();
        controller().m_loadSceneMidAction = nullptr;
        c.arm(controller());
        controller().StartChange({"Level2", "GameUI"});
        ASSERT_TRUE(FramesUntil([&] { return Done(); }));
        EXPECT_TRUE(console().Contains(c.line, platform::LogType::Error));
        EXPECT_FALSE(controller().m_finish);
        EXPECT_FALSE(controller().m_loadSceneFinish);
        EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level2", "GameUI"}));
    }
}

TEST_F(SceneChangeControllerTest, FinishRoutineRunsToItsEndBeforeTheScreenGoes) {
    bool routineEnded = false;
    bool loadingOpenAtEnd = false;
    controller().m_asyncLoadSceneFinish = [&]() -> platform::Routine {
        co_await platform::WaitForSeconds(0.1);
        routineEnded = true;
        loadingOpenAtEnd = world().GetSceneByName("GameLoading") != nullptr;
    };
    controller().StartChange({"Level4"});
    ASSERT_TRUE(FramesUntil([&] { return Done(); }));
    EXPECT_TRUE(routineEnded);
    EXPECT_TRUE(loadingOpenAtEnd);
    EXPECT_FALSE(controller().m_asyncLoadSceneFinish);
}

TEST_F(SceneChangeControllerTest, AMissingSceneKeepsTheChangeWaitingWithOneError) {
    controller().StartChange({"NoSuchLevel", "GameUI"});
    Frames(120);
    EXPECT_EQ(controller().runningChanges(), 1);
    EXPECT_TRUE(controller().loadFailed());
    std::size_t errors = 0;
    for (const auto& e : console().entries())
        if (e.type == platform::LogType::Error && e.message.find("NoSuchLevel") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace brelka::test
