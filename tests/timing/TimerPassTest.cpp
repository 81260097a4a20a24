// The updater's pass leaves alone the timers its records say have nothing to do. Every case
// here plays one script twice, once with the plain pass (each timer stepped and asked in full)
// and once with the skipping one, and compares what happened frame by frame: the callbacks, and
// every timer's state read without side effects (killed, complete, paused, elapsed, loops) and
// the updater's list sizes. A record left stale by some change shows as a difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/WorldTest.h"
#include "timing/Timer.h"
#include "timing/TimerUpdater.h"

namespace {

using Utility::Timer;
using Utility::TimerUpdater;
using TimerPtr = std::shared_ptr<Timer>;

// One run of a script in a fresh world, frames of 1/8 s.
class Script {
public:
    explicit Script(bool plain) {
        platform::WorldOptions options;
        options.fixedFrameDelta = 0.125;
        options.dataDir = temp_.path();
        options.consoleEcho = false;
        world_ = std::make_unique<platform::World>(options);
        world_->CreateScene("Test");
        Timer::KillAll();  // makes the updater
        updater_ = world_->FindObjectOfType<TimerUpdater>();
        updater_->SetStepEveryTimer(plain);
    }
    ~Script() {
        // The timers go back to the pool with their callbacks, which refer to this script.
        for (const TimerPtr& t : timers_)
            t->Kill();
    }

    platform::World& world() { return *world_; }
    long long Frame() const { return world_->time().frameCount(); }

    /// A timer logging its completions, with every timer's state as seen from inside the pass
    /// (and its updates when asked), under name.
    TimerPtr Spy(const std::string& name, float duration, bool updates = false,
                 std::function<void()> onComplete = {}) {
        auto complete = [this, name, onComplete] {
            Log(name + " c: " + States());
            if (onComplete)
                onComplete();
        };
        Timer::UpdateCallback update;
        if (updates)
            update = Logger(name);
        TimerPtr t = Timer::Start(duration, complete, update);
        timers_.push_back(t);
        names_.push_back(name);
        return t;
    }
    /// An update callback that logs under name.
    Timer::UpdateCallback Logger(const std::string& name) {
        return [this, name](float e) { Log(name + " u" + Number(e)); };
    }
    platform::GameObject* Owner(const std::string& name) { return world_->CreateGameObject(name); }

    /// Steps n frames; after each, records every timer's state.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_->StepFrames(1);
            Log(States());
        }
    }
    /// The list sizes and every timer's state, read without side effects.
    std::string States() const {
        std::string line = "active " + std::to_string(updater_->ActiveCount()) + " pending " +
                           std::to_string(updater_->PendingCount());
        for (std::size_t k = 0; k < timers_.size(); ++k) {
            const Timer& t = *timers_[k];
            line += " | " + names_[k] + (t.IsKilled() ? " K" : "") + (t.IsComplete() ? " C" : "") +
                    (t.IsPaused() ? " P" : "") + " e" + Number(t.ElapsedTime()) + " l" +
                    std::to_string(t.CurrentLoops());
        }
        return line;
    }
    void Log(const std::string& line) { log.push_back(std::to_string(Frame()) + ": " + line); }

    static std::string Number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
        return text;
    }

    std::vector<std::string> log;

private:
    brelka::test::TempDir temp_;
    std::unique_ptr<platform::World> world_;
    TimerUpdater* updater_ = nullptr;
    std::vector<TimerPtr> timers_;
    std::vector<std::string> names_;
};

// Runs the script with both passes; fails with the first line on which they part.
void ExpectSamePasses(const std::string& name, const std::function<void(Script&)>& script) {
    std::vector<std::string> plain, skipping;
    {
        Script s(true);
        script(s);
        plain = s.log;
    }
    {
        Script s(false);
        script(s);
        skipping = s.log;
    }
    const std::size_t n = std::min(plain.size(), skipping.size());
    std::size_t at = 0;
    while (at < n && plain[at] == skipping[at])
        ++at;
    if (at == n && plain.size() == skipping.size())
        return;
    ADD_FAILURE() << name << ": the passes part at line " << at
                  << "\n  plain:    " << (at < plain.size() ? plain[at] : "(ends)")
                  << "\n  skipping: " << (at < skipping.size() ? skipping[at] : "(ends)");
}

struct Case {
    const char* name;
    std::function<void(Script&)> script;
};

TEST(TimerPassTest, SkippingTimersThatHaveNothingToDoChangesNothing) {
    const Case cases[] = {
        {"shortened while waiting",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 5);
             s.Frames(3);
             a->SetDuration(-4.8f);  // now past its end: fires on the next step
             s.Frames(3);
         }},
        {"lengthened and replaced while waiting",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 0.5f);
             TimerPtr b = s.Spy("b", 5);
             s.Frames(2);
             a->SetDuration(0.5f, false);
             b->SetDuration(0.25f);
             s.Frames(8);
         }},
        {"paused, then resumed",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 0.75f);
             s.Frames(2);
             a->Pause();
             s.Frames(3);
             a->Resume();
             s.Frames(6);
         }},
        {"killed or completed, then restarted between passes",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 0.5f);
             TimerPtr b = s.Spy("b", 5);
             s.Frames(2);
             a->Kill();
             a->Restart();
             b->Complete();
             s.Frames(1);
             b->Restart();
             s.Frames(6);
         }},
        {"timers moved up the list after the ones before them were dropped",
         [](Script& s) {
             for (int i = 0; i < 6; ++i)
                 s.Spy("short" + std::to_string(i), 0.125f);
             TimerPtr a = s.Spy("a", 5), b = s.Spy("b", 5), c = s.Spy("c", 0.25f, true);
             s.Frames(2);
             a->SetDuration(-4.8f);
             b->Pause();
             c->onUpdate.Clear();
             s.Frames(3);
             b->Resume();
             s.Frames(1);
             b->Kill();
             s.Frames(1);
         }},
        {"a done timer restarted after the pass dropped it",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 0.25f);
             s.Frames(4);
             a->Restart();
             s.Frames(4);
         }},
        {"owner destroyed at the end of a frame while not due",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             platform::GameObject* other = s.Owner("other");
             TimerPtr a = s.Spy("a", 5);
             a->SetOwner(owner);
             TimerPtr b = s.Spy("b", 5);
             b->SetOwner(other);
             s.Frames(2);
             s.world().Destroy(owner);
             s.Frames(3);
         }},
        {"owner destroyed at once while not due",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             TimerPtr a = s.Spy("a", 5);
             a->SetOwner(owner);
             s.Frames(2);
             s.world().DestroyImmediate(owner);
             s.Frames(3);
         }},
        {"owner destroyed by the callback of an earlier timer in the pass",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             s.Spy("x", 0.25f, false, [&s, owner] { s.world().Destroy(owner); });
             TimerPtr a = s.Spy("a", 5);
             a->SetOwner(owner);
             s.Frames(4);
         }},
        {"owner destroyed by the callback of a later timer in the pass",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             TimerPtr a = s.Spy("a", 5);
             a->SetOwner(owner);
             s.Spy("x", 0.25f, false, [&s, owner] { s.world().Destroy(owner); });
             s.Frames(4);
         }},
        {"owner destroyed between passes, seen from a later callback in the pass",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             TimerPtr a = s.Spy("a", 5);
             a->SetOwner(owner);
             s.Spy("x", 0.375f);
             s.Frames(2);
             s.world().Destroy(owner);
             s.Frames(2);
         }},
        {"owners of timers with update subscribers destroyed: between passes, earlier in the pass, "
         "by their own update",
         [](Script& s) {
             platform::GameObject* first = s.Owner("first");
             platform::GameObject* second = s.Owner("second");
             platform::GameObject* third = s.Owner("third");
             s.Spy("x", 0.375f, false, [&s, second] { s.world().Destroy(second); });
             TimerPtr a = s.Spy("a", 5, true), b = s.Spy("b", 5, true), c = s.Spy("c", 0.625f, true);
             a->SetOwner(first);
             b->SetOwner(second);
             c->SetOwner(third);
             c->onUpdate.Add([&s, third](float e) {
                 if (e >= 0.625f)  // on the step it is due: it must not complete
                     s.world().Destroy(third);
             });
             s.Frames(1);
             s.world().Destroy(first);
             s.Frames(6);
         }},
        {"owner bound while listed, then destroyed",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             TimerPtr a = s.Spy("a", 5);
             s.Frames(2);
             a->SetOwner(owner);
             s.Frames(1);
             s.world().DestroyImmediate(owner);
             s.Frames(2);
         }},
        {"real time and game time under time scale 0",
         [](Script& s) {
             TimerPtr game = s.Spy("game", 0.5f);
             TimerPtr real = s.Spy("real", 0.5f);
             real->SetUpdate(true);
             s.Frames(1);
             s.world().time().SetTimeScale(0);
             s.Frames(5);
             s.world().time().SetTimeScale(1);
             s.Frames(5);
         }},
        {"clock switched while waiting",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 0.5f);
             s.Frames(2);
             s.world().time().SetTimeScale(0);
             a->SetUpdate(true);
             s.Frames(6);
         }},
        {"update subscriber added, then removed, while waiting",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 1);
             TimerPtr b = s.Spy("b", 1, true);
             s.Frames(2);
             a->onUpdate.Add(s.Logger("a"));
             b->onUpdate.Clear();
             s.Frames(2);
             a->onUpdate.Clear();
             s.Frames(6);
         }},
        {"a callback changes timers before and after it in the list",
         [](Script& s) {
             TimerPtr early = s.Spy("early", 0.5f);
             TimerPtr late, dropped = s.Spy("dropped", 0);
             s.Spy("x", 0.25f, false, [&] {
                 early->SetDuration(-0.4f);  // already stepped: fires on the next pass
                 late->Kill();
                 dropped->Restart();
             });
             TimerPtr paused = s.Spy("paused", 5);
             late = s.Spy("late", 0.375f);
             s.Frames(1);
             paused->Pause();
             s.Frames(5);
         }},
        {"bulk operations by id from callbacks",
         [](Script& s) {
             TimerPtr a = s.Spy("a", 1), b = s.Spy("b", 0.25f);
             a->SetId("g");
             b->SetId("g").SetLoops(4);
             s.Spy("pause", 0.125f, false, [] { Timer::Pause("g"); });
             s.Spy("resume", 0.5f, false, [] { Timer::Resume("g"); });
             s.Spy("complete", 0.75f, false, [] { Timer::Complete("g", true); });
             s.Frames(8);
         }},
        {"timers started and restarted from callbacks",
         [](Script& s) {
             TimerPtr again;
             int runs = 0;
             again = s.Spy("again", 0.25f, false, [&] {
                 if (++runs < 3)
                     again->Restart();
             });
             s.Spy("starter", 0.125f, false, [&s] { s.Spy("new", 0.25f); });
             s.Frames(8);
         }},
        {"loops of a timer with an owner",
         [](Script& s) {
             platform::GameObject* owner = s.Owner("owner");
             TimerPtr a = s.Spy("a", 0.25f);
             a->SetLoops(3).SetOwner(owner);
             s.Frames(8);
         }},
    };
    for (const Case& c : cases)
        ExpectSamePasses(c.name, c.script);
}

// Random operations between frames and from callbacks, over timers with and without owners,
// update subscribers, ids and real time: the two passes must agree throughout.
TEST(TimerPassTest, RandomOperationsGiveTheSameFramesWithEitherPass) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        ExpectSamePasses("seed " + std::to_string(seed), [seed](Script& s) {
            std::mt19937 rng(seed);
            auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
            std::vector<platform::Handle<platform::GameObject>> owners;
            for (int i = 0; i < 4; ++i)
                owners.emplace_back(s.Owner("o" + std::to_string(i)));
            std::vector<TimerPtr> timers;
            const char* ids[] = {"p", "q"};
            auto act = [&](bool inCallback) {
                if (timers.empty())
                    return;
                Timer& t = *timers[static_cast<std::size_t>(pick(static_cast<int>(timers.size())))];
                switch (pick(13)) {
                    case 0:
                        t.Restart();
                        break;
                    case 1:
                        t.Kill();
                        break;
                    case 2:
                        t.Pause();
                        break;
                    case 3:
                        t.Resume();
                        break;
                    case 4:
                        t.Complete(pick(2) == 0);
                        break;
                    case 5:
                        t.SetDuration(static_cast<float>(pick(9) - 4) * 0.125f, pick(2) == 0);
                        break;
                    case 6:
                        t.SetLoops(pick(4) - 1);
                        break;
                    case 7:
                        t.SetUpdate(pick(3) == 0);
                        break;
                    case 8:
                        if (platform::GameObject* o = owners[static_cast<std::size_t>(pick(4))].Get())
                            t.SetOwner(o);
                        break;
                    case 9:
                        if (pick(2) == 0)
                            t.onUpdate.Add(s.Logger("late"));
                        else
                            t.onUpdate.Clear();
                        break;
                    case 10: {
                        platform::Handle<platform::GameObject>& o = owners[static_cast<std::size_t>(pick(4))];
                        if (platform::GameObject* go = o.Get()) {
                            if (inCallback)
                                s.world().Destroy(go);
                            else
                                s.world().DestroyImmediate(go);
                        }
                        o = s.Owner("o");
                        break;
                    }
                    case 11:
                        pick(2) == 0 ? Timer::Kill(ids[pick(2)]) : Timer::Restart(ids[pick(2)]);
                        break;
                    default:
                        s.world().time().SetTimeScale(pick(3) == 0 ? 0.0f : 1.0f);
                        break;
                }
            };
            for (int frame = 0; frame < 40; ++frame) {
                if (pick(2) == 0) {
                    const int n = static_cast<int>(timers.size());
                    TimerPtr t = s.Spy("t" + std::to_string(n), static_cast<float>(pick(6)) * 0.125f,
                                       pick(4) == 0, [&act, &pick] {
                                           if (pick(3) == 0)
                                               act(true);
                                       });
                    if (pick(2) == 0)
                        if (platform::GameObject* o = owners[static_cast<std::size_t>(pick(4))].Get())
                            t->SetOwner(o);
                    if (pick(3) == 0)
                        t->SetId(ids[pick(2)]);
                    if (pick(4) == 0)
                        t->SetLoops(pick(2) == 0 ? -1 : 3);
                    timers.push_back(t);
                }
                for (int k = pick(3); k > 0; --k)
                    act(false);
                s.Frames(1);
            }
        });
    }
}

}  // namespace
