// The per-frame passes (FixedUpdate, Update, LateUpdate): who they reach when components are
// turned on, off, destroyed or moved while a pass runs, and that idle components cost nothing.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/WorldTest.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Logs its Update and LateUpdate; runs a one-off action in the middle of its next Update.
struct Actor : Component {
    Log* log = nullptr;
    std::function<void()> duringUpdate;
    void Update() override {
        log->push_back(name() + ":U");
        if (auto action = std::exchange(duringUpdate, {}))
            action();
    }
    void LateUpdate() override { log->push_back(name() + ":L"); }
};

WorldOptions Quiet() {
    WorldOptions o;
    o.consoleEcho = false;
    return o;
}

// A world with three actors a, b, c in creation order; c sits under its own parent p.
struct Stage {
    Stage() {
        a = Add(world.CreateGameObject("a"));
        b = Add(world.CreateGameObject("b"));
        p = world.CreateGameObject("p");
        GameObject* cObject = world.CreateGameObject("c");
        cObject->transform()->SetParent(p->transform(), false);
        c = Add(cObject);
        world.Step();  // every one started
        log.clear();
    }
    Actor* Add(GameObject* go) {
        Actor* actor = go->AddComponent<Actor>();
        actor->log = &log;
        return actor;
    }
    Log Frame() {
        log.clear();
        world.Step();
        return std::exchange(log, {});
    }

    World world{Quiet()};
    brelka::test::ConsoleRecorder console{world.console()};
    Log log;
    Actor* a = nullptr;
    Actor* b = nullptr;
    Actor* c = nullptr;
    GameObject* p = nullptr;
};

struct PassCase {
    const char* what;
    // Run between frames, before the frame looked at.
    std::function<void(Stage&)> before;
    // Run inside b's Update in that frame.
    std::function<void(Stage&)> duringB;
    Log frame;
    Log next;
};

const Log kAll = {"a:U", "b:U", "c:U", "a:L", "b:L", "c:L"};
const Log kNoC = {"a:U", "b:U", "a:L", "b:L"};

TEST(FramePassTest, ChangesMadeDuringAPassReachOnlyTheComponentsNotYetCalled) {
    const std::vector<PassCase> cases = {
        {"b disables c, which comes later", nullptr, [](auto& t) { t.c->SetEnabled(false); }, kNoC, kNoC},
        {"b disables a, already called",
         nullptr,
         [](auto& t) { t.a->SetEnabled(false); },
         {"a:U", "b:U", "c:U", "b:L", "c:L"},
         {"b:U", "c:U", "b:L", "c:L"}},
        {"b enables c, which comes later", [](auto& t) { t.c->SetEnabled(false); },
         [](auto& t) { t.c->SetEnabled(true); }, kAll, kAll},
        {"b enables a, whose Update is past",
         [](auto& t) { t.a->SetEnabled(false); },
         [](auto& t) { t.a->SetEnabled(true); },
         {"b:U", "c:U", "a:L", "b:L", "c:L"},
         kAll},
        {"b turns c off and on again", nullptr,
         [](auto& t) {
             t.c->SetEnabled(false);
             t.c->SetEnabled(true);
         },
         kAll, kAll},
        {"b turns c on and off again", [](auto& t) { t.c->SetEnabled(false); },
         [](auto& t) {
             t.c->SetEnabled(true);
             t.c->SetEnabled(false);
         },
         kNoC, kNoC},
        {"b turns itself off and on again", nullptr,
         [](auto& t) {
             t.b->SetEnabled(false);
             t.b->SetEnabled(true);
         },
         kAll, kAll},
        {"b deactivates c's parent", nullptr, [](auto& t) { t.p->SetActive(false); }, kNoC, kNoC},
        {"b reactivates c's parent", [](auto& t) { t.p->SetActive(false); },
         [](auto& t) { t.p->SetActive(true); }, kAll, kAll},
        {"b destroys c", nullptr, [](auto& t) { t.world.Destroy(t.c); }, kNoC, kNoC},
        {"b destroys c's parent at once", nullptr, [](auto& t) { t.world.DestroyImmediate(t.p); }, kNoC,
         kNoC},
        {"a turned off and on between frames keeps its place",
         [](auto& t) {
             t.a->SetEnabled(false);
             t.world.Step();
             t.a->SetEnabled(true);
         },
         nullptr, kAll, kAll},
        {"a's object turned off and on between frames keeps its place",
         [](auto& t) {
             t.a->gameObject()->SetActive(false);
             t.world.Step();
             t.a->gameObject()->SetActive(true);
         },
         nullptr, kAll, kAll},
    };
    for (const PassCase& k : cases) {
        SCOPED_TRACE(k.what);
        Stage t;
        if (k.before)
            k.before(t);
        if (k.duringB)
            t.b->duringUpdate = [&t, &k] { k.duringB(t); };
        EXPECT_EQ(t.Frame(), k.frame);
        EXPECT_EQ(t.Frame(), k.next);
    }
}

TEST(FramePassTest, ComponentsMadeInAPassStartBeforeTheirFirstUpdateOnTheNextFrame) {
    Stage s;
    Actor* made = nullptr;
    s.b->duringUpdate = [&] { made = s.Add(s.world.CreateGameObject("new")); };
    EXPECT_EQ(s.Frame(), kAll);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.Frame(), (Log{"a:U", "b:U", "c:U", "new:U", "a:L", "b:L", "c:L", "new:L"}));
}

TEST(FramePassTest, AThrowingUpdateIsReportedAndStillCalledNextFrame) {
    Stage s;
    int throws = 0;
    std::function<void()> thrower = [&] {
        ++throws;
        throw std::runtime_error("b broke");
    };
    s.b->duringUpdate = thrower;
    EXPECT_EQ(s.Frame(), kAll);
    EXPECT_TRUE(s.console.Contains("b broke", LogType::Exception));
    EXPECT_EQ(s.Frame(), kAll);
    EXPECT_EQ(throws, 1);
}

TEST(FramePassTest, AnUnloadedSceneIsNotCalledForTheRestOfThePass) {
    Stage s;
    Scene& level = s.world.CreateScene("Level");
    GameObject* inLevel = s.world.CreateGameObject("inLevel", &level);
    s.Add(inLevel);
    s.world.Step();
    s.b->duringUpdate = [&] { s.world.UnloadSceneImmediate(level); };
    EXPECT_EQ(s.Frame(), kAll);
    EXPECT_EQ(s.Frame(), kAll);
}

TEST(FramePassTest, ASceneStillLoadingIsNotCalledUntilItIsActivated) {
    Stage s;
    Scene& loading = s.world.BeginSceneLoad("Loading");
    s.Add(s.world.CreateGameObject("late", &loading));
    EXPECT_EQ(s.Frame(), kAll);
    s.world.ActivateScene(loading);
    EXPECT_EQ(s.Frame(), (Log{"a:U", "b:U", "c:U", "late:U", "a:L", "b:L", "c:L", "late:L"}));
}

// Types that have only some of the per-frame hooks.
struct OnlyLate : Component {
    int late = 0;
    void LateUpdate() override { ++late; }
};
struct OnlyFixed : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
struct Idle : Component {};

TEST(FramePassCostTest, EachHookGoesOnlyToTheComponentsThatHaveItAndIdleOnesCostNothing) {
    World world(Quiet());
    for (int i = 0; i < 500; ++i)
        world.CreateGameObject("idle")->AddComponent<Idle>();
    auto* late = world.CreateGameObject("late")->AddComponent<OnlyLate>();
    auto* fixed = world.CreateGameObject("fixed")->AddComponent<OnlyFixed>();
    auto* off = world.CreateGameObject("off")->AddComponent<OnlyLate>();
    off->SetEnabled(false);
    world.StepFrames(60);  // one second: 50 fixed steps
    EXPECT_EQ(late->late, 60);
    EXPECT_EQ(fixed->fixed, 50);
    EXPECT_EQ(off->late, 0);
    EXPECT_EQ(world.CalleeCount(Component::Call::Update), 0u);
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 1u);
    EXPECT_EQ(world.CalleeCount(Component::Call::FixedUpdate), 1u);

    // A later component of a known type still gets the hooks its type has.
    auto* second = world.CreateGameObject("late2")->AddComponent<OnlyLate>();
    off->SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(second->late, 2);
    EXPECT_EQ(off->late, 2);
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 3u);
    EXPECT_EQ(world.CalleeCount(Component::Call::Update), 0u);

    // Pooled objects leave the lists while they wait and come back when taken out.
    for (OnlyLate* l : {late, second, off})
        l->gameObject()->SetActive(false);
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 0u);
    world.Step();
    EXPECT_EQ(late->late, 62);
    late->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(late->late, 63);
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 1u);
}

}  // namespace
