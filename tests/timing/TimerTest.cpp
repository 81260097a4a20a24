#include "timing/Timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/WorldTest.h"
#include "timing/TimerExtensions.h"
#include "timing/TimerUpdater.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Utility::Timer;
using Utility::TimerId;
using Utility::TimerUpdater;
using TimerPtr = std::shared_ptr<Timer>;

// Frames of 1/8 s, exact in binary, so the frame on which a timer fires is known exactly.
constexpr double kFrame = 0.125;

class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        platform::WorldOptions options;
        options.fixedFrameDelta = kFrame;
        options.dataDir = temp_.path();
        options.consoleEcho = false;
        world_ = std::make_unique<platform::World>(options);
        world_->CreateScene("Test");
    }

    platform::World& world() { return *world_; }
    void Frames(int n) { world_->StepFrames(n); }
    long long Frame() const { return world_->time().frameCount(); }
    TimerUpdater* Updater() const { return world_->FindObjectOfType<TimerUpdater>(); }

    // A timer whose callbacks append to log: "u<elapsed>@<frame>" and "c@<frame>".
    TimerPtr Spy(float duration, const std::string& name = "") {
        return Timer::Start(
            duration, [this, name] { log.push_back(name + "c@" + std::to_string(Frame())); },
            [this, name](float e) { log.push_back(name + "u" + Short(e) + "@" + std::to_string(Frame())); });
    }
    static std::string Short(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    std::vector<std::string> log;

private:
    brelka::test::TempDir temp_;
    std::unique_ptr<platform::World> world_;
};

// A component that runs a callback in its Update.
class Runner final : public platform::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
};

TEST_F(TimerTest, AZeroTimerReportsZeroThenCompletesOnItsFirstStep) {
    TimerPtr t = Spy(0);
    Frames(2);
    EXPECT_THAT(log, ElementsAre("u0@1", "c@1"));
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TimerTest, TheStepThatEndsALoopReportsExactlyTheDurationThenCompletes) {
    TimerPtr t = Spy(0.3f);
    Frames(4);
    EXPECT_THAT(log, ElementsAre("u0.125@1", "u0.25@2", "u0.3@3", "c@3"));
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(t->CurrentLoops(), 1);
    EXPECT_FLOAT_EQ(t->ElapsedTime(), 0.3f);
    EXPECT_FLOAT_EQ(t->RemainingTime(), 0);
}

TEST_F(TimerTest, TheUpdaterIsMadeOnFirstUseAndOutlivesSceneLoads) {
    EXPECT_EQ(Updater(), nullptr);
    Timer::Start(1);
    TimerUpdater* updater = Updater();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->gameObject()->name(), "TimerUpdater");
    EXPECT_EQ(updater->gameObject()->scene(), &world().PersistentScene());

    world().UnloadSceneImmediate(*world().GetSceneByName("Test"));
    Timer::Start(1);
    EXPECT_EQ(Updater(), updater);
    EXPECT_EQ(updater->PendingCount(), 2u);
}

TEST_F(TimerTest, ADestroyedUpdaterIsReplacedByAnEmptyOneThatNoLongerStepsTheOldTimers) {
    TimerPtr old = Spy(10, "old");
    Frames(1);
    world().DestroyImmediate(Updater()->gameObject());
    TimerPtr fresh = Spy(10, "new");
    Frames(1);
    EXPECT_THAT(log, ElementsAre("oldu0.125@1", "newu0.125@2"));
    EXPECT_EQ(Updater()->ActiveCount(), 1u);

    old->Restart();  // brings it into the new updater
    Frames(1);
    EXPECT_EQ(Count("oldu"), 2);
}

TEST_F(TimerTest, ATimerStartedBeforeThePassIsSteppedThatFrameAndOneStartedAfterItTheNext) {
    // Components update in creation order; the updater is made between these two.
    Runner* before = world().CreateGameObject("Before")->AddComponent<Runner>();
    Timer::Start(100);
    Runner* after = world().CreateGameObject("After")->AddComponent<Runner>();
    Frames(1);

    before->onUpdate = [&] {
        Spy(10, "before");
        before->onUpdate = nullptr;
    };
    after->onUpdate = [&] {
        Spy(10, "after");
        after->onUpdate = nullptr;
    };
    Frames(2);
    EXPECT_THAT(log, ElementsAre("beforeu0@2", "beforeu0.125@3", "afteru0.125@3"));
}

TEST_F(TimerTest, ATimerStartedFromATimerCallbackIsFirstSteppedOnTheNextPass) {
    Timer::Start(0, [&] { Spy(10, "inner"); });
    Frames(1);
    EXPECT_THAT(log, IsEmpty());
    Frames(1);
    EXPECT_THAT(log, ElementsAre("inneru0.125@2"));
}

TEST_F(TimerTest, LoopsFireOnceEachAndTheNextLoopCountsFromTheFiringStep) {
    TimerPtr t = Spy(0.2f).get()->SetLoops(3).shared_from_this();
    Frames(8);
    // Fires at 0.25 (overshoot 0.05 dropped), then 0.5, then 0.75.
    EXPECT_THAT(log, ElementsAre("u0.125@1", "u0.2@2", "c@2", "u0.125@3", "u0.2@4", "c@4", "u0.125@5",
                                 "u0.2@6", "c@6"));
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(t->CurrentLoops(), 3);
    EXPECT_FLOAT_EQ(t->Duration(true), 0.6f);
    EXPECT_FLOAT_EQ(t->ElapsedTime(true), 0.6f);
}

TEST_F(TimerTest, ElapsedTimeWithLoopsAddsTheFinishedLoops) {
    TimerPtr t = Timer::Start(0.2f);
    t->SetLoops(3);
    Frames(3);  // one loop done at 0.25, the second began there
    EXPECT_EQ(t->CurrentLoops(), 1);
    EXPECT_FLOAT_EQ(t->ElapsedTime(false), 0.125f);
    EXPECT_FLOAT_EQ(t->ElapsedTime(true), 0.325f);
    EXPECT_FLOAT_EQ(t->RemainingTime(true), 0.6f - 0.325f);
}

TEST_F(TimerTest, AnEndlessTimerCompletesEveryLoopAndNeverEnds) {
    TimerPtr t = Spy(0.25f);
    t->SetLoops(-1);
    Frames(8);
    EXPECT_EQ(Count("c"), 4);
    EXPECT_FALSE(t->IsComplete());
    EXPECT_EQ(t->Duration(true), std::numeric_limits<float>::infinity());

    t->Complete();
    t->Complete(true);
    EXPECT_EQ(Count("c"), 4);
    EXPECT_FALSE(t->IsDone());
}

TEST_F(TimerTest, CompleteByForceCallsOnCompleteOnceOrOncePerUnfinishedLoop) {
    struct Case {
        bool includeLoops;
        int completions;
        int loopsAfter;
    };
    for (const Case c : {Case{true, 2, 3}, Case{false, 1, 1}}) {
        int completions = 0;
        TimerPtr t = Timer::Start(0.25f, [&] { ++completions; });
        t->SetLoops(3);
        Frames(2);
        ASSERT_EQ(t->CurrentLoops(), 1);
        completions = 0;
        t->Complete(c.includeLoops);
        EXPECT_EQ(completions, c.completions) << c.includeLoops;
        EXPECT_EQ(t->CurrentLoops(), c.loopsAfter) << c.includeLoops;
        EXPECT_TRUE(t->IsComplete());
        Frames(4);
        EXPECT_EQ(completions, c.completions) << "a completed timer fires no more";
    }
}

TEST_F(TimerTest, AKilledTimerNeverCompletesAndFreezesItsElapsedTimeUntilItsFireTime) {
    TimerPtr t = Spy(1);
    Frames(2);
    t->Kill();
    EXPECT_TRUE(t->IsKilled());
    EXPECT_TRUE(t->IsDone());
    Frames(3);
    EXPECT_FLOAT_EQ(t->ElapsedTime(), 0.25f);
    Frames(6);  // past the fire time
    EXPECT_FLOAT_EQ(t->ElapsedTime(), 1.0f);
    EXPECT_EQ(Count("c"), 0);
    EXPECT_EQ(Count("u"), 2);
    EXPECT_EQ(Updater()->ActiveCount(), 0u);
}

TEST_F(TimerTest, APausedTimerRunsNoCallbacksAndResumesFromItsFrozenTime) {
    TimerPtr t = Spy(0.5f);
    Frames(2);
    t->Pause();
    Frames(10);
    EXPECT_TRUE(t->IsPaused());
    EXPECT_FLOAT_EQ(t->ElapsedTime(), 0.25f);
    EXPECT_EQ(Count("u"), 2);

    t->Resume();
    Frames(2);
    EXPECT_THAT(log, ElementsAre("u0.125@1", "u0.25@2", "u0.375@13", "u0.5@14", "c@14"));
}

TEST_F(TimerTest, PauseAndResumeOnTimersInTheWrongStateChangeNothing) {
    TimerPtr t = Timer::Start(1);
    Frames(2);
    t->Pause();
    Frames(2);
    t->Pause();  // already paused: the frozen value stays
    EXPECT_FLOAT_EQ(t->ElapsedTime(), 0.25f);

    TimerPtr running = Timer::Start(1);
    Frames(1);
    running->Resume();
    EXPECT_FALSE(running->IsPaused());
    EXPECT_FLOAT_EQ(running->ElapsedTime(), 0.125f);

    TimerPtr done = Timer::Start(0);
    Frames(1);
    done->Pause();
    EXPECT_FALSE(done->IsPaused());
    t->Kill();
    t->Resume();  // killed while paused: the pause value went with the kill
    EXPECT_FALSE(t->IsPaused());
}

TEST_F(TimerTest, DestroyingTheOwnerKillsTheTimerWithoutCompletingIt) {
    platform::GameObject* owner = world().CreateGameObject("Owner");
    TimerPtr t = Spy(0.5f);
    t->SetOwner(owner);
    Frames(2);
    world().Destroy(owner);
    EXPECT_TRUE(t->IsDone());
    EXPECT_TRUE(t->IsKilled());
    EXPECT_FLOAT_EQ(t->ElapsedTime(), 0.25f);
    Frames(5);
    EXPECT_EQ(Count("c"), 0);
    EXPECT_EQ(Updater()->ActiveCount(), 0u);
}

TEST_F(TimerTest, AnOwnerDestroyedByTheTimersOwnUpdateOnItsLastStepKeepsItFromCompleting) {
    platform::GameObject* owner = world().CreateGameObject("Owner");
    TimerPtr t = Spy(0.25f);
    t->SetOwner(owner);
    t->onUpdate.Add([&](float elapsed) {
        if (elapsed >= 0.25f)
            world().Destroy(owner);
    });
    Frames(4);
    EXPECT_THAT(log, ElementsAre("u0.125@1", "u0.25@2"));
    EXPECT_TRUE(t->IsKilled());
}

TEST_F(TimerTest, SetOwnerAndSetIdIgnoreAbsentValuesAndDoneTimers) {
    platform::GameObject* gone = world().CreateGameObject("Gone");
    world().Destroy(gone);
    TimerPtr t = Timer::Start(0.25f);
    t->SetOwner(gone).SetOwner(nullptr).SetId(TimerId()).SetId(nullptr);
    Frames(1);
    EXPECT_FALSE(t->IsDone()) << "an absent owner is not bound";
    EXPECT_EQ(Timer::Kill(TimerId("a")), 0);

    Frames(1);
    ASSERT_TRUE(t->IsComplete());
    t->SetId("late");
    EXPECT_FALSE(t->Id().HasValue());
}

TEST_F(TimerTest, SetLoopsNormalisesItsArgument) {
    struct Case {
        int given, loops;
    };
    for (const Case c : {Case{0, 1}, Case{-7, -1}, Case{-1, -1}, Case{1, 1}, Case{4, 4}}) {
        TimerPtr t = Timer::Start(1);
        t->SetLoops(c.given);
        EXPECT_EQ(t->Loops(), c.loops) << c.given;
        EXPECT_EQ(t->CurrentLoops(), 0);
    }
}

TEST_F(TimerTest, SetDurationReplacesExtendsOrShortensTheLoop) {
    struct Case {
        float duration;
        bool cover;
        float expected;
    };
    const Case cases[] = {{2, true, 2},   {2, false, 7}, {-2, true, 3},
                          {-2, false, 3}, {-9, true, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        TimerPtr t = Timer::Start(5);
        t->SetDuration(c.duration, c.cover);
        EXPECT_FLOAT_EQ(t->Duration(), c.expected) << c.duration << " " << c.cover;
    }
}

TEST_F(TimerTest, AShortenedTimerPastItsNewEndFiresOnItsNextStep) {
    TimerPtr t = Spy(5);
    Frames(4);
    t->SetDuration(-9);
    Frames(1);
    EXPECT_EQ(log.back(), "c@5");
}

TEST_F(TimerTest, ShorteningAPausedTimerBelowItsFrozenTimeClampsIt) {
    TimerPtr t = Timer::Start(5);
    Frames(8);
    t->Pause();
    t->SetDuration(-4.5f);
    EXPECT_FLOAT_EQ(t->Duration(), 0.5f);
    t->Resume();
    Frames(1);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TimerTest, ARealTimeTimerIgnoresTheTimeScale) {
    TimerPtr game = Spy(0.25f, "game");
    TimerPtr real = Spy(0.25f, "real");
    real->SetUpdate(true);
    EXPECT_TRUE(real->IsRealTime());
    world().time().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(Count("realc"), 1);
    EXPECT_EQ(Count("gamec"), 0);
    EXPECT_FLOAT_EQ(game->ElapsedTime(), 0);
}

TEST_F(TimerTest, APausedRealTimeTimerHoldsItsTimeWhileTheGameIsStopped) {
    TimerPtr real = Timer::Start(1);
    real->SetUpdate(true);
    Frames(2);
    real->Pause();
    world().time().SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(real->ElapsedTime(), 0.25f);
    real->Resume();
    Frames(1);
    EXPECT_FLOAT_EQ(real->ElapsedTime(), 0.375f);
}

TEST_F(TimerTest, SetUpdateResetsButDoesNotQueue) {
    TimerPtr t = Timer::Start(0);
    Frames(2);
    ASSERT_TRUE(t->IsComplete());
    t->SetUpdate(false);
    EXPECT_FALSE(t->IsComplete());
    Frames(2);
    EXPECT_FALSE(t->IsComplete()) << "not stepped: the updater dropped it";
}

TEST_F(TimerTest, BulkOperationsWithoutAnIdOrWithAnUnknownOneMatchNothing) {
    Timer::Start(1)->SetId("a");
    EXPECT_EQ(Timer::Kill(TimerId()), 0);
    EXPECT_EQ(Updater()->PendingCount(), 1u) << "no id leaves the lists alone";
    EXPECT_EQ(Timer::Kill(TimerId("b")), 0);
    EXPECT_EQ(Timer::Kill(TimerId(7)), 0);
    EXPECT_EQ(Timer::Kill(TimerId("a")), 1);
}

TEST_F(TimerTest, BulkOperationsActOnEveryTimerOfTheirId) {
    TimerPtr a1 = Timer::Start(1), a2 = Timer::Start(1), b = Timer::Start(1);
    a1->SetId(std::string("a"));
    a2->SetId("a");
    b->SetId(3);
    Frames(2);

    EXPECT_EQ(Timer::Pause("a"), 2);
    EXPECT_TRUE(a1->IsPaused() && a2->IsPaused());
    EXPECT_FALSE(b->IsPaused());
    EXPECT_EQ(Timer::Resume("a"), 2);
    EXPECT_FALSE(a1->IsPaused());

    EXPECT_EQ(Timer::Restart(3), 1);
    EXPECT_FLOAT_EQ(b->ElapsedTime(), 0);
    EXPECT_EQ(Timer::Complete("a"), 2);
    EXPECT_TRUE(a1->IsComplete() && a2->IsComplete());
    EXPECT_EQ(Timer::Kill(3), 1);
    EXPECT_TRUE(b->IsKilled());
}

TEST_F(TimerTest, AllOperationsCountPendingTimersAndDoneOnesNotYetDropped) {
    TimerPtr done = Timer::Start(0);
    Frames(1);  // completes, dropped at the end of the pass
    Timer::Start(1);
    TimerPtr killed = Timer::Start(1);
    Frames(1);
    killed->Kill();   // done, still listed until the next pass
    Timer::Start(1);  // pending
    EXPECT_EQ(Timer::KillAll(), 3);
    Frames(1);
    EXPECT_EQ(Timer::PauseAll(), 0);
}

TEST_F(TimerTest, AllOperationsReachEveryTimer) {
    int completions = 0;
    TimerPtr a = Timer::Start(1, [&] { ++completions; });
    TimerPtr b = Timer::Start(1, [&] { ++completions; });
    EXPECT_EQ(Timer::PauseAll(), 2);
    EXPECT_TRUE(a->IsPaused() && b->IsPaused());
    EXPECT_EQ(Timer::ResumeAll(), 2);
    EXPECT_FALSE(a->IsPaused() || b->IsPaused());
    EXPECT_EQ(Timer::CompleteAll(), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Timer::RestartAll(), 2);
    EXPECT_FALSE(a->IsComplete() || b->IsComplete());
}

TEST_F(TimerTest, StartTimerBindsTheTimerToTheComponentAndItsObject) {
    platform::GameObject* go = world().CreateGameObject("Gun");
    Runner* gun = go->AddComponent<Runner>();
    Runner* other = go->AddComponent<Runner>();
    int completions = 0;
    TimerPtr a = Utility::StartTimer(*gun, 1, [&] { ++completions; });
    TimerPtr b = Utility::TimerExtensions::StartTimer(*gun, 2, [&] { ++completions; });
    TimerPtr c = Utility::StartTimer(*other, 1, [&] { ++completions; });

    EXPECT_EQ(a->Id(), TimerId(gun));
    EXPECT_EQ(Timer::Kill(gun), 2);
    EXPECT_TRUE(a->IsKilled() && b->IsKilled());
    EXPECT_FALSE(c->IsDone());

    world().Destroy(go);
    EXPECT_TRUE(c->IsDone());
    Frames(20);
    EXPECT_EQ(completions, 0);
}

// A made timer stands aside (unlisted, out of reach of its id's bulk operations, silent)
// until Restart; from then on it runs as a timer started at that moment does.
TEST_F(TimerTest, AMadeTimerWaitsUnlistedUntilRestartThenRunsAsOneStartedThen) {
    struct Case {
        const char* name;
        float duration;
        int framesBefore;                     // frames between making and restarting
        std::function<void(Runner&)> before;  // done to the owner before the restart
        std::function<void(Runner&)> after;   // done right after it
        const char* ends;                     // how the started one ends
    };
    auto nothing = [](Runner&) {};
    const Case cases[] = {
        {"at once", 0.3f, 0, nothing, nothing, "complete"},
        {"later", 0.3f, 3, nothing, nothing, "complete"},
        {"zero length", 0.0f, 2, nothing, nothing, "complete"},
        {"bulk operations of its id before", 0.25f, 1,
         [](Runner& r) {
             EXPECT_EQ(Timer::Complete(&r), 0);
             EXPECT_EQ(Timer::Restart(TimerId(&r)), 0);
             EXPECT_EQ(Timer::Kill(TimerId(&r)), 0);
         },
         nothing, "complete"},
        {"killed by its id after", 0.5f, 1, nothing,
         [](Runner& r) { EXPECT_EQ(Timer::Kill(TimerId(&r)), 1); }, "killed"},
        {"owner gone after", 0.5f, 1, nothing, [this](Runner& r) { world().Destroy(r.gameObject()); },
         "killed"},
    };
    auto run = [&](const Case& c, bool made) {
        log.clear();
        Runner* owner = world().CreateGameObject("Owner")->AddComponent<Runner>();
        const platform::Handle<Runner> kept = owner;
        auto complete = [this] { log.push_back("c@" + std::to_string(Frame())); };
        auto update = [this](float e) { log.push_back("u" + Short(e) + "@" + std::to_string(Frame())); };
        TimerPtr t;
        if (made) {
            t = Utility::MakeTimer(*owner, c.duration, complete, update);
            EXPECT_TRUE(t->IsKilled()) << c.name;
            EXPECT_EQ(t->Id(), TimerId(owner)) << c.name;
        }
        Frames(c.framesBefore);
        c.before(*owner);
        if (made)
            t->Restart();
        else
            t = Utility::StartTimer(*owner, c.duration, complete, update);
        c.after(*owner);
        Frames(6);
        std::vector<std::string> seen = log;
        seen.push_back(t->IsComplete() ? "complete" : t->IsKilled() ? "killed" : "running");
        if (Runner* left = kept.Get())
            world().DestroyImmediate(left->gameObject());
        return seen;
    };
    for (const Case& c : cases) {
        const long long startFrame = Frame();
        std::vector<std::string> made = run(c, true);
        const long long offset = Frame() - startFrame;
        std::vector<std::string> started = run(c, false);
        // Each run took as many frames: shift the second run's frame numbers back.
        for (std::string& line : started)
            if (auto at = line.find('@'); at != std::string::npos)
                line = line.substr(0, at + 1) + std::to_string(std::stoll(line.substr(at + 1)) - offset);
        EXPECT_EQ(made, started) << c.name;
        EXPECT_EQ(started.back(), c.ends) << c.name;
    }
    EXPECT_EQ(Updater()->ActiveCount() + Updater()->PendingCount(), 0u);
}

TEST_F(TimerTest, AMadeTimerIsNotListedAndRunsNothingUntilRestarted) {
    Runner* owner = world().CreateGameObject("Owner")->AddComponent<Runner>();
    Timer::Start(10);  // the updater exists
    int calls = 0;
    TimerPtr t = Utility::MakeTimer(
        *owner, 0.125f, [&] { ++calls; }, [&](float) { ++calls; });
    EXPECT_EQ(Updater()->ActiveCount() + Updater()->PendingCount(), 1u);
    EXPECT_TRUE(t->IsDone());
    Frames(4);
    EXPECT_EQ(calls, 0);
    t->Restart();
    Frames(2);
    EXPECT_EQ(calls, 2) << "one update and the completion";
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TimerTest, CompleteWithAComponentIdCompletesItsTimers) {
    Runner* enemy = world().CreateGameObject("Enemy")->AddComponent<Runner>();
    int completions = 0;
    Utility::StartTimer(*enemy, 5, [&] { ++completions; });
    EXPECT_EQ(Timer::Complete(enemy), 1);
    EXPECT_EQ(Timer::Complete(enemy, true), 1) << "matched, though already done";
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, RestartingAnActiveTimerListsItOnce) {
    TimerPtr t = Spy(10);
    Frames(1);
    t->Restart();
    t->Restart();
    EXPECT_EQ(Updater()->ActiveCount() + Updater()->PendingCount(), 1u);
    Frames(1);
    EXPECT_EQ(Count("u"), 2) << "one step per pass";
}

TEST_F(TimerTest, RestartingADroppedTimerRunsItAgain) {
    TimerPtr t = Spy(0.125f);
    Frames(2);
    ASSERT_EQ(Count("c"), 1);
    EXPECT_EQ(Updater()->ActiveCount(), 0u);
    t->Restart();
    Frames(1);
    EXPECT_EQ(Count("c"), 2);
}

TEST_F(TimerTest, ABulkOperationFromACallbackKeepsThePassWhole) {
    // As a recycled bullet kills its own timers from inside its life-time timer.
    Spy(10, "a");
    Timer::Start(0, [&] {
        Spy(10, "late");            // pending...
        Timer::Kill(TimerId("x"));  // ...and moved into the list being walked
    });
    Spy(10, "b");
    Spy(10, "c");
    Frames(1);
    EXPECT_THAT(log, ElementsAre("au0.125@1", "bu0.125@1", "cu0.125@1"));
    Frames(1);
    EXPECT_EQ(Count("lateu"), 1);
}

TEST_F(TimerTest, CallbacksThatChangeTheirOwnTimerAreHonoured) {
    // Killed from its own update callback on the step it would fire: no completion.
    TimerPtr killed;
    int killedCompletions = 0;
    killed = Timer::Start(
        0.125f, [&] { ++killedCompletions; }, [&](float) { killed->Kill(); });
    // Restarted from its own completion: it runs again instead of ending.
    TimerPtr again;
    int againCompletions = 0;
    again = Timer::Start(0.125f, [&] {
        if (++againCompletions < 3)
            again->Restart();
    });
    Frames(5);
    EXPECT_EQ(killedCompletions, 0);
    EXPECT_TRUE(killed->IsKilled());
    EXPECT_EQ(againCompletions, 3);
    EXPECT_TRUE(again->IsComplete());
}

TEST_F(TimerTest, AThrowingCallbackIsReportedAndCutsNeitherItsStepNorThePassShort) {
    brelka::test::ConsoleRecorder console(world().console());
    TimerPtr faulty = Timer::Start(
        0.125f, [] { throw std::runtime_error("complete failed"); },
        [](float) { throw std::runtime_error("update failed"); });
    TimerPtr next = Spy(0.125f, "next");
    Frames(3);
    EXPECT_TRUE(faulty->IsComplete()) << "its loop counted: it does not fire again";
    EXPECT_THAT(log, ElementsAre("nextu0.125@1", "nextc@1"));
    EXPECT_THAT(console.Messages(),
                ElementsAre("Timer callback: update failed", "Timer callback: complete failed"));
}

TEST_F(TimerTest, ATimerTakenAgainAfterItsLastHolderLetGoStartsFresh) {
    platform::GameObject* owner = world().CreateGameObject("Owner");
    int oldCalls = 0, newCalls = 0;
    const Timer* first = nullptr;
    {
        TimerPtr t = Timer::Start(
            0.25f, [&] { ++oldCalls; }, [](float) {});
        first = t.get();
        t->SetId("group").SetOwner(owner).SetLoops(3).SetUpdate(true).Pause();
        t->Kill();
    }
    Frames(1);  // the updater drops the killed timer; nobody refers to it now
    TimerPtr again = Timer::Start(0.25f, [&] { ++newCalls; });
    ASSERT_EQ(again.get(), first);  // the pool handed the same timer out again
    EXPECT_FALSE(again->Id().HasValue());
    EXPECT_EQ(again->Loops(), 1);
    EXPECT_EQ(again->CurrentLoops(), 0);
    EXPECT_FALSE(again->IsRealTime());
    EXPECT_FALSE(again->IsPaused());
    EXPECT_FALSE(again->IsKilled());
    EXPECT_FALSE(again->IsComplete());
    EXPECT_FLOAT_EQ(again->ElapsedTime(), 0.0f);
    EXPECT_EQ(again->onUpdate.Count(), 0u);
    EXPECT_EQ(again->onComplete.Count(), 1u);
    EXPECT_EQ(Timer::Kill("group"), 0);
    world().Destroy(owner);  // the old owner no longer reaches it
    EXPECT_FALSE(again->IsDone());
    Frames(3);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, 0);
    again->Restart();  // its shared pointer is its own again
    Frames(3);
    EXPECT_EQ(newCalls, 2);
}

TEST_F(TimerTest, ATimerSomeoneStillHoldsIsNeverHandedOutAgain) {
    TimerPtr kept = Timer::Start(0.125f);
    Frames(2);  // completed and dropped by the updater
    ASSERT_TRUE(kept->IsComplete());
    EXPECT_EQ(Updater()->ActiveCount(), 0u);
    std::vector<TimerPtr> others;
    for (int i = 0; i < 4; ++i)
        others.push_back(Timer::Start(1.0f));
    for (const TimerPtr& o : others)
        EXPECT_NE(o.get(), kept.get());
    EXPECT_TRUE(kept->IsComplete());
    EXPECT_FLOAT_EQ(kept->ElapsedTime(), 0.125f);
}

TEST(TimerIdTest, IdsCompareByValueAndObjectsByIdentity) {
    brelka::test::TempDir dir;
    platform::WorldOptions options;
    options.dataDir = dir.path();
    options.consoleEcho = false;
    platform::World world(options);
    platform::GameObject* a = world.CreateGameObject("A");
    platform::GameObject* b = world.CreateGameObject("A");
    const platform::GameObject* nullObject = nullptr;

    EXPECT_EQ(TimerId(a), TimerId(a));
    EXPECT_FALSE(TimerId(a) == TimerId(b));
    EXPECT_EQ(TimerId("x"), TimerId(std::string("x")));
    EXPECT_FALSE(TimerId("x") == TimerId("y"));
    EXPECT_EQ(TimerId(3), TimerId(3));
    EXPECT_FALSE(TimerId(3) == TimerId(3L)) << "different types never match";
    EXPECT_FALSE(TimerId(3) == TimerId());
    EXPECT_EQ(TimerId(), TimerId(nullptr));
    EXPECT_FALSE(TimerId(nullObject).HasValue());
}

}  // namespace
