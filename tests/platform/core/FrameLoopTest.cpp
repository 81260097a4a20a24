// The frame loop: order of the lifecycle calls, routines resuming on the right frame,
// destroyed objects testing as absent.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Handle.h"
#include "support/LifecycleSpy.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

using Spy = brelka::test::LifecycleSpy;

// It has no hooks of its own, so its log holds just what the routines it owns write there.
class Recorder : public Component {
public:
    std::vector<std::string> log;
};

class FrameLoopTest : public brelka::test::WorldTest {
protected:
    std::vector<std::string> log;
    // Hands over the calls collected so far and leaves the log empty, so the next expectation sees
    // only what happened since.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(FrameLoopTest, ComponentOnActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* a = Make("a");
    a->AddComponent<Spy>(&log);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    world().Step();
    // 1/60 s has not yet reached the first 0.02 s fixed step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    // Two frames make 2/60 s, about 0.033 s, which passes 0.02 s once: one FixedUpdate is due, and
    // it comes before Update.
    world().Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(FrameLoopTest, UpdatesRunInCreationOrderAndLateUpdatesAfterAllUpdates) {
    Make("a")->AddComponent<Spy>(&log);
    Make("b")->AddComponent<Spy>(&log);
    Frames(1);
    // Drops Awake, OnEnable and the first frame's calls. The second frame is the first with a
    // fixed step due, so all three passes show in one list.
    Take();
    world().Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                                                "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(FrameLoopTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* a = Make("a");
    a->SetActive(false);
    // Added while the object is inactive, so two frames pass without a call. Awake and OnEnable
    // then come from SetActive(true) itself, with no Step in between.
    a->AddComponent<Spy>(&log);
    Frames(2);
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    a->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
}

// What a creation call can see of the hierarchy waking with it.
struct Looker : Component {
    // Has to be set before the component wakes. On an active object Awake runs inside
    // AddComponent, so the tests that use this add the component to an inactive object or a scene
    // not yet activated.
    std::function<void(Looker&)> onAwake;
    bool awoken = false;
    void Awake() override {
        awoken = true;
        // Calling an empty std::function throws, and some Lookers here leave it unset.
        if (onAwake)
            onAwake(*this);
    }
};

TEST_F(FrameLoopTest, CreationCallsSeeEverythingThatWakesWithThem) {
    // A root's Awake finds the components of its active children.
    GameObject* root = Make("Root");
    // Root goes inactive first, so Child becomes inactive in the hierarchy when parented under it.
    // Both Lookers then hold back their Awake until root->SetActive(true).
    root->SetActive(false);
    GameObject* child = Make("Child");
    child->transform()->SetParent(root->transform(), false);
    child->AddComponent<Looker>();
    Looker* seenChild = nullptr;
    GameObject* madeUnderChild = nullptr;
    Looker* rootLooker = root->AddComponent<Looker>();
    rootLooker->onAwake = [&](Looker& self) {
        for (Looker* l : self.gameObject()->GetComponentsInChildren<Looker>())
            if (l != &self)
                seenChild = l;
        // An object made under the child now is in an active hierarchy and wakes at once.
        madeUnderChild = world().CreateGameObject("Late");
        madeUnderChild->transform()->SetParent(child->transform(), false);
        // The flag is set on return from AddComponent only if Late counts as active at that
        // moment. Were Child still marked inactive while Root's Awake runs, Late would inherit
        // that and its Awake would be put off.
        EXPECT_TRUE(madeUnderChild->AddComponent<Looker>()->awoken);
    };
    root->SetActive(true);
    EXPECT_EQ(seenChild, child->GetComponent<Looker>());
    ASSERT_NE(madeUnderChild, nullptr);
    EXPECT_TRUE(madeUnderChild->activeInHierarchy());

    // A scene object finds one that comes later in the same scene when the scene wakes.
    Scene& level = world().CreateScene("Level", false);
    GameObject* first = world().CreateGameObject("First", &level);
    world().CreateGameObject("Second", &level);
    GameObject* found = nullptr;
    // Awake waits for ActivateScene, which leaves time to assign the callback. Second is created
    // after First, so finding it here means it can be looked up before First's Awake runs.
    first->AddComponent<Looker>()->onAwake = [&](Looker& self) { found = self.world().Find("Second"); };
    world().ActivateScene(level);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "Second");
}

// Root's Awake runs in the middle of waking the hierarchy and switches Child off before Child has
// had its turn. The child's state must therefore be looked at again when its turn comes; a list of
// objects to wake fixed beforehand would still call its Awake.
TEST_F(FrameLoopTest, AHookThatDeactivatesAWakingChildKeepsItAsleep) {
    GameObject* root = Make("Root");
    root->SetActive(false);
    GameObject* child = Make("Child");
    child->transform()->SetParent(root->transform(), false);
    Looker* childLooker = child->AddComponent<Looker>();
    root->AddComponent<Looker>()->onAwake = [&](Looker&) { child->SetActive(false); };
    root->SetActive(true);
    EXPECT_FALSE(childLooker->awoken);
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(FrameLoopTest, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Spy>(&log);
    Frames(1);
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch and is untouched by the parent, while activeInHierarchy
    // depends on the parents as well.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable"}));
    Frames(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(FrameLoopTest, DisabledComponentGetsNoPerFrameCallsButKeepsItsObjectActive) {
    GameObject* a = Make("a");
    Spy* spy = a->AddComponent<Spy>(&log);
    Frames(1);
    Take();
    spy->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
    spy->SetEnabled(true);
    world().Step();
    auto calls = Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "a:OnEnable");
    // Update is searched for rather than expected at a fixed index, because a FixedUpdate can fall
    // between OnEnable and Update: this is the fourth frame, at about 0.067 s, and the step at
    // 0.06 s is due in it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a:Update"), calls.end());
}

TEST_F(FrameLoopTest, StartWaitsForAComponentDisabledBeforeItsFirstFrame) {
    Spy* spy = Make("a")->AddComponent<Spy>(&log);
    spy->SetEnabled(false);
    Frames(2);
    // Drops the Awake, OnEnable and OnDisable calls. A Start made while the component was disabled
    // would be lost here too, and the check on calls[1] would then fail.
    Take();
    spy->SetEnabled(true);
    world().Step();
    auto calls = Take();
    EXPECT_EQ(calls[0], "a:OnEnable");
    // This third frame reaches 0.05 s, so the fixed step at 0.04 s is due in it. Start at index 1
    // thus comes ahead of FixedUpdate too, not just ahead of Update.
    EXPECT_EQ(calls[1], "a:Start");
}

TEST_F(FrameLoopTest, DestroyTakesEffectAtEndOfFrameAndHandlesTestAbsentAtOnce) {
    GameObject* a = Make("a");
    Spy* spy = a->AddComponent<Spy>(&log);
    Handle<GameObject> ho(a);
    Handle<Spy> hc(spy);
    Frames(1);
    Take();
    // Destroy only marks the object: handles and finds treat it as gone from here on, while the
    // memory stays until the frame ends.
    world().Destroy(a);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_NE(ho.GetEvenIfDestroying(), nullptr) << "memory lives until the end of the frame";
    EXPECT_EQ(world().Find("a"), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Spy>(), nullptr);
    world().Step();
    // No Update or LateUpdate is in the list, so an object waiting to be destroyed is already left
    // out of the frame's calls.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(ho.GetEvenIfDestroying(), nullptr);
    EXPECT_EQ(world().ComponentCount(), 0u);
}

TEST_F(FrameLoopTest, DestroyingAParentDestroysItsChildren) {
    GameObject* p = Make("p");
    GameObject* c = Make("c");
    c->transform()->SetParent(p->transform());
    c->AddComponent<Spy>(&log);
    Handle<GameObject> hc(c);
    // Unlike Destroy, this frees parent and child before it returns, so the handle is empty
    // without a Step. The log was not taken before, so it shows the child's whole life.
    world().DestroyImmediate(p);
    EXPECT_EQ(hc.GetEvenIfDestroying(), nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(FrameLoopTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* a = Make("a");
    Spy* spy = a->AddComponent<Spy>(&log);
    world().Destroy(spy);
    EXPECT_EQ(a->GetComponent<Spy>(), nullptr);
    world().Step();
    // GetComponent misses the component as soon as Destroy is called, but the object's list is
    // checked after the step, when the removal has been carried out.
    EXPECT_EQ(a->components().size(), 1u) << "only the transform remains";
    EXPECT_NE(world().Find("a"), nullptr);
}

TEST_F(FrameLoopTest, PauseAndQuitReachActiveComponents) {
    Make("a")->AddComponent<Spy>(&log);
    GameObject* off = Make("off");
    off->SetActive(false);
    // This Spy has never woken, so pause, resume and quit must all pass it by.
    off->AddComponent<Spy>(&log);
    Take();
    world().SetPaused(true);
    world().SetPaused(false);
    world().Quit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Pause", "a:Resume", "a:Quit"}));
    EXPECT_TRUE(world().isQuitting());
    EXPECT_TRUE(world().application().quitRequested());
}

// Routines ---------------------------------------------------------------------------------

Routine CountFrames(Recorder* r, World* w) {
    r->log.push_back("start@" + std::to_string(w->time().frameCount()));
    co_await NextFrame();
    r->log.push_back("next@" + std::to_string(w->time().frameCount()));
    co_await NextFrame();
    r->log.push_back("again@" + std::to_string(w->time().frameCount()));
}

TEST_F(FrameLoopTest, RoutineRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    Recorder* r = Make()->AddComponent<Recorder>();
    Frames(2);
    r->StartRoutine(CountFrames(r, &world()));
    EXPECT_EQ(r->log, (std::vector<std::string>{"start@2"}));
    // One frame more than the routine needs: it resumes in frames 3 and 4 and ends there, so
    // nothing is left running after frame 5.
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"start@2", "next@3", "again@4"}));
    EXPECT_EQ(world().RunningRoutineCount(), 0);
}

Routine WaitSeconds(Recorder* r, World* w, double s) {
    co_await WaitForSeconds(s);
    r->log.push_back(std::to_string(w->time().frameCount()));
}

TEST_F(FrameLoopTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheGameTimeAndFollowsTimeScale) {
    Recorder* r = Make()->AddComponent<Recorder>();
    r->StartRoutine(WaitSeconds(r, &world(), 0.5));  // 30 frames of 1/60 s
    // 29 frames make about 0.483 s, just short of the wait; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_TRUE(r->log.empty());
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"30"}));

    // At half speed a frame adds 1/120 s of game time, so the same 0.5 s now takes 60 frames.
    world().time().SetTimeScale(0.5f);
    r->log.clear();
    r->StartRoutine(WaitSeconds(r, &world(), 0.5));
    Frames(59);
    EXPECT_TRUE(r->log.empty());
    Frames(1);
    EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(FrameLoopTest, WaitUntilIsPolledEveryFrame) {
    Recorder* r = Make()->AddComponent<Recorder>();
    bool ready = false;
    // The lambda takes its data as parameters because those are copied into the coroutine's own
    // frame. Captures would live in the lambda object, a temporary that is gone by the time the
    // routine resumes.
    r->StartRoutine([](Recorder* rec, bool* flag) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        rec->log.push_back("go");
    }(r, &ready));
    Frames(5);
    EXPECT_TRUE(r->log.empty());
    ready = true;
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"go"}));
}

TEST_F(FrameLoopTest, EndOfFrameRoutineRunsAfterLateUpdate) {
    GameObject* a = Make("a");
    Spy* spy = a->AddComponent<Spy>(&log);
    Frames(1);
    Take();
    // Runs at once up to its wait, outside a frame. The next Step resumes it after the Spy's
    // LateUpdate, which makes "end" the last entry.
    spy->StartRoutine([](std::vector<std::string>* l) -> Routine {
        co_await WaitForEndOfFrame();
        l->push_back("end");
    }(&log));
    world().Step();
    auto calls = Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "end");
}

Routine Inner(Recorder* r) {
    r->log.push_back("inner-a");
    co_await NextFrame();
    r->log.push_back("inner-b");
}
Routine Outer(Recorder* r) {
    r->log.push_back("outer-a");
    // Inner starts without a frame's delay, and Outer goes on in the same frame in which Inner
    // ends. The whole chain therefore costs one frame, the one Inner waits for.
    co_await Inner(r);
    r->log.push_back("outer-b");
}

TEST_F(FrameLoopTest, NestedRoutineRunsToItsEndBeforeTheOuterOneGoesOn) {
    Recorder* r = Make()->AddComponent<Recorder>();
    r->StartRoutine(Outer(r));
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer-a", "inner-a"}));
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer-a", "inner-a", "inner-b", "outer-b"}));
}

TEST_F(FrameLoopTest, RoutinesStopWithTheirOwnerAndOnDeactivation) {
    Recorder* r = Make("a")->AddComponent<Recorder>();
    auto forever = [](Recorder* rec) -> Routine {
        for (;;) {
            rec->log.push_back("tick");
            co_await NextFrame();
        }
    };
    r->StartRoutine(forever(r));
    Frames(2);
    // One tick comes from StartRoutine itself and one from each of the two frames.
    EXPECT_EQ(r->log.size(), 3u);
    r->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(r->log.size(), 3u);
    EXPECT_EQ(world().RunningRoutineCount(), 0);

    r->gameObject()->SetActive(true);
    RoutineId id = r->StartRoutine(forever(r));
    EXPECT_TRUE(id);
    r->StopRoutine(id);
    Frames(2);
    // The restart adds the fourth tick at once. StopRoutine comes before the next frame, so no
    // fifth follows.
    EXPECT_EQ(r->log.size(), 4u);

    r->StartRoutine(forever(r));
    world().Destroy(r->gameObject());
    Frames(2);
    EXPECT_EQ(world().RunningRoutineCount(), 0);
}

TEST_F(FrameLoopTest, RoutineOnInactiveObjectIsRefusedWithAWarning) {
    Recorder* r = Make("off")->AddComponent<Recorder>();
    r->gameObject()->SetActive(false);
    // Calling Inner only creates the routine; its body starts when StartRoutine accepts it. The
    // log therefore stays empty after the refusal, without even "inner-a".
    RoutineId id = r->StartRoutine(Inner(r));
    EXPECT_FALSE(id);
    EXPECT_TRUE(r->log.empty());
    EXPECT_TRUE(console().Contains("inactive", LogType::Warning));
}

TEST_F(FrameLoopTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the Spy, so its Update throws first. Seeing "a:Update" afterwards shows that
    // the rest of the pass still ran.
    Make("t")->AddComponent<Thrower>();
    Make("a")->AddComponent<Spy>(&log);
    Frames(1);
    EXPECT_TRUE(console().Contains("boom", LogType::Exception));
    EXPECT_NE(std::find(log.begin(), log.end(), "a:Update"), log.end());
}

TEST_F(FrameLoopTest, FixedStepsFollowGameTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Counter* c = Make()->AddComponent<Counter>();
    Frames(60);  // one second: 50 fixed steps of 0.02 s
    EXPECT_EQ(c->fixed, 50);
    // Frames still run at time scale 0, but game time stands still, so no further fixed step falls
    // due.
    world().time().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(c->fixed, 50);
}

}  // namespace

namespace {

WorldOptions Quiet() {
    WorldOptions o;
    o.consoleEcho = false;
    return o;
}

struct Waiter : Component {
    bool resumed = false;
    // The wait names no world. Which clock it follows is settled by the world that runs the
    // routine.
    Routine Wait(double seconds) {
        co_await WaitForSeconds(seconds);
        resumed = true;
    }
};

}  // namespace

// The current world is the newest one still alive. Removing an older world changes nothing, and
// removing the newest hands the role back to the next older one, until none is left.
TEST(WorldLifetimeTest, TheCurrentWorldIsALiveOneWhateverOrderWorldsGo) {
    auto oldest = std::make_unique<World>(Quiet());
    auto middle = std::make_unique<World>(Quiet());
    auto newest = std::make_unique<World>(Quiet());
    EXPECT_EQ(World::CurrentOrNull(), newest.get());
    oldest.reset();  // oldest first
    EXPECT_EQ(World::CurrentOrNull(), newest.get());
    newest.reset();
    EXPECT_EQ(World::CurrentOrNull(), middle.get());
    middle.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST(WorldLifetimeTest, RoutineWaitsRunOnTheClockOfTheWorldThatRunsThem) {
    World busy(Quiet());
    busy.CreateScene("Level");
    busy.StepFrames(120);  // two seconds in
    World fresh(Quiet());  // now the current world, at time zero
    auto* waiter = busy.CreateGameObject("Waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Wait(0.5));
    // 20 frames are about 0.33 s and 32 are about 0.53 s, either side of the 0.5 s wait. An end
    // time taken from the fresh world would be 0.5 s, long past on the busy world's clock at 2 s,
    // and the routine would resume too early.
    busy.StepFrames(20);
    EXPECT_FALSE(waiter->resumed);
    busy.StepFrames(12);
    EXPECT_TRUE(waiter->resumed);
}

namespace {

// The rank is a template parameter so that each rank gives a separate type, since AddSystem picks
// the system by type. AfterUpdate writes the name, which makes the log show the running order.
template <SystemOrder Rank>
struct RankedSystem : WorldSystem {
    explicit RankedSystem(std::vector<std::string>* log, const char* name) : log(log), name(name) {}
    SystemOrder order() const override { return Rank; }
    void AfterUpdate() override { log->push_back(name); }
    std::vector<std::string>* log;
    const char* name;
};
using CameraLike = RankedSystem<SystemOrder::Camera>;
using TweenLike = RankedSystem<SystemOrder::Tweens>;
using AgentLike = RankedSystem<SystemOrder::Navigation>;

struct AddsASystemWhileUpdating : Component {
    std::vector<std::string>* log = nullptr;
    // Runs every frame, so it asks for the same system type again in later frames. The test
    // expects "agents" once per frame, so asking again must not add a second one.
    void Update() override { world().AddSystem<AgentLike>(log, "agents"); }
};

}  // namespace

TEST_F(FrameLoopTest, SystemsRunInTheirDeclaredOrderWhoeverAskedFirst) {
    world().AddSystem<CameraLike>(&log, "camera");
    world().AddSystem<TweenLike>(&log, "tweens");
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tweens", "camera"}));
    // Added in the middle of a frame: runs last in that frame, in its place from the next.
    Make("Adder")->AddComponent<AddsASystemWhileUpdating>()->log = &log;
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tweens", "camera", "agents"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"agents", "tweens", "camera"}));
}

namespace {

struct PhysicsLike : WorldSystem {
    explicit PhysicsLike(std::vector<std::string>* log) : log(log) {}
    void FixedStep(float) override { log->push_back("physics step"); }
    std::vector<std::string>* log;
};

struct FixedRecorder : Component {
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
};

}  // namespace

TEST_F(FrameLoopTest, ComponentsFixedStepsComeBeforeThePhysicsStep) {
    world().AddSystem<PhysicsLike>(&log);
    Make("Body")->AddComponent<FixedRecorder>()->log = &log;
    Frames(1);  // Start
    Take();
    // 0.1 s holds five steps of 0.02 s, which makes ten entries. The bound of eight still passes
    // with one step fewer.
    world().StepSeconds(0.1);
    const std::vector<std::string> calls = Take();
    ASSERT_GE(calls.size(), 8u);
    // The loop reads entries in pairs, so an odd count would take calls[i + 1] past the end.
    ASSERT_EQ(calls.size() % 2, 0u);
    for (std::size_t i = 0; i < calls.size(); i += 2) {
        EXPECT_EQ(calls[i], "FixedUpdate") << i;
        EXPECT_EQ(calls[i + 1], "physics step") << i;
    }
}

TEST_F(FrameLoopTest, UnloadingAndDestroyingManyObjectsLeaveEveryOtherObjectInItsPlace) {
    Scene& level = world().CreateScene("Big", true);
    std::vector<GameObject*> kept;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = world().CreateGameObject("o" + std::to_string(i), &level);
        // Takes out every third object, 100 of 300, from the middle of the list as well as its
        // start. They go together at the end of the next frame, and the 200 left must close up
        // without changing order.
        if (i % 3 == 0)
            world().Destroy(go);
        else
            kept.push_back(go);
    }
    Frames(1);
    // Must stop the test on a mismatch, because the loop below indexes the scene's objects by the
    // size of kept.
    ASSERT_EQ(level.objects().size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(level.objects()[i].get(), kept[i]);  // creation order kept
    auto* spy = kept.back()->AddComponent<Spy>(&log);
    (void)spy;
    // Drops the Awake and OnEnable calls. The last object kept is o299, as 299 leaves a remainder
    // of 2 when divided by 3.
    Take();
    // The scene and its objects are gone after this call, so level and the pointers in kept must
    // not be used again. The check that follows asks for the scene by name.
    world().UnloadSceneImmediate(level);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o299:OnDisable", "o299:OnDestroy"}));
    EXPECT_EQ(world().GetSceneByName("Big"), nullptr);
}

namespace {

// A type of its own, so that EXPECT_THROW cannot be satisfied by some other exception.
struct BrokenRule : std::logic_error {
    using std::logic_error::logic_error;
};

// Records the broken rule and stops the offending call, as the development handler would.
class RuleRecorder {
public:
    // The handler is set for the lifetime of this object. The destructor takes it away again even
    // when an assertion ends the test early, so Throw does not stay in place for later tests.
    RuleRecorder() { SetAssertHandler(&Throw); }
    ~RuleRecorder() { SetAssertHandler(nullptr); }
    // Throwing leaves the offending call at the point of the failed check, before it can do its
    // work, and carries the message along as the exception's text.
    static void Throw(const char*, const char* message, const char*, int) { throw BrokenRule(message); }
};

struct SelfDestroyer : Component {
    // Goes up to the root, so the tree to be destroyed includes the object whose Update is
    // running.
    void Update() override { world().DestroyImmediate(gameObject()->transform()->root()->gameObject()); }
};

}  // namespace

TEST_F(FrameLoopTest, BrokenEngineRulesAreCaughtByTheAssertHandler) {
    RuleRecorder recorder;
    // Destroying at once an object whose hook is running.
    GameObject* root = Make("Root");
    GameObject* child = Make("Child");
    child->transform()->SetParent(root->transform(), false);
    child->AddComponent<SelfDestroyer>();
    Frames(1);
    // Throw's exception leaves Update and is logged by the frame loop like one from a hook, so the
    // rule's message is looked for in the console instead of with EXPECT_THROW.
    EXPECT_TRUE(console().Contains("DestroyImmediate from a hook", LogType::Exception));
    EXPECT_NE(world().Find("Root"), nullptr);  // stopped before it freed anything

    // Starting a routine through another world than the owner's.
    World other(Quiet());
    auto* waiter = Make("Waiter")->AddComponent<Waiter>();
    // The waiter belongs to the fixture's world, so the other world must refuse to run its
    // routine.
    EXPECT_THROW(other.StartRoutine(*waiter, waiter->Wait(1)), BrokenRule);

    // Reaching through a handle whose target is going, or was never set.
    Handle<GameObject> going(Make("Going"));
    EXPECT_NO_THROW(EXPECT_EQ(going->name(), "Going"));
    world().Destroy(going.Get());
    // The object's memory is still there until the frame ends, but the handle refuses access as
    // soon as Destroy has been called.
    EXPECT_THROW((void)going->name(), BrokenRule);
    EXPECT_THROW((void)*Handle<Waiter>(), BrokenRule);
}
