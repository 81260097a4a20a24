// The Animator on a scene object: clip events reaching components by name at their clip
// times, transitions on triggers, bools, numbers and exit times, Play, speed and parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

// An enemy-like controller: Running <-> Attack on the bool "Attacking"; any state -> Death on
// the trigger "Death"; Hit returns to Running at the end of its clip.
constexpr const char* kController = R"({
  "parameters": [ {"name": "Attacking", "type": "bool"}, {"name": "Death", "type": "trigger"},
                  {"name": "Speed", "type": "float"}, {"name": "Combo", "type": "int"} ],
  "defaultState": "Running",
  "states": [
    {"name": "Running", "length": 0.8, "loop": true,
     "transitions": [ {"to": "Attack", "conditions": [ {"parameter": "Attacking", "mode": "if"} ]},
                      {"to": "Sprint", "conditions": [ {"parameter": "Speed", "mode": "greater", "threshold": 2} ]},
                      {"to": "Combo", "conditions": [ {"parameter": "Combo", "mode": "equals", "threshold": 3} ]} ]},
    {"name": "Attack", "length": 1.0, "loop": true,
     "events": [ {"time": 0.5, "function": "CallBack", "string": "OnAttack"} ],
     "transitions": [ {"to": "Running", "exitTime": 1.0, "conditions": [ {"parameter": "Attacking", "mode": "ifNot"} ]} ]},
    {"name": "Hit", "length": 0.5, "events": [ {"time": 0, "function": "Note", "string": "hit begins"} ],
     "transitions": [ {"to": "Running", "exitTime": 1.0} ]},
    {"name": "Sprint", "length": 1.0, "loop": true},
    {"name": "Combo", "length": 1.0, "loop": true},
    {"name": "Death", "length": 1.5}
  ],
  "anyStateTransitions": [ {"to": "Death", "conditions": [ {"parameter": "Death", "mode": "if"}]} ]
})";

/// Stands in for a game component that relays clip events by name.
class Relay : public Component {
public:
    // One delivered event. `method` holds the message's string argument, such as "OnAttack", not
    // the event's function name "CallBack". `time` is the world clock when the handler ran, not
    // the time within the clip.
    struct Call {
        std::string method;
        double time;
    };
    std::vector<Call> calls;
    std::vector<std::string> notes;
    void Awake() override {
        RegisterMessage("CallBack", [this](const std::string& m) {
            // Reads the clock during delivery, so the value is the time of the frame that passed
            // the event. That can be up to one frame later than the event's own time, hence the
            // 1/60 tolerance where tests compare it.
            calls.push_back({m, world().time().time()});
        });
        RegisterMessage("Note", [this](const std::string& m) { notes.push_back(m); });
    }
};

// Each test starts with one object "enemy" that has a Relay and an Animator playing kController
// from its default state, Running. The clip events of that animator therefore end up in
// `relay->calls` and `relay->notes`.
class AnimatorTest : public brelka::test::WorldTest {
protected:
    AnimatorTest() {
        // A parse failure is reported with EXPECT because the fatal ASSERT macros return from the
        // function, which a constructor does not allow. The tests then still run, and the parser's
        // message explains their failures.
        auto r = AnimatorController::Parse(kController, "enemy.json");
        EXPECT_TRUE(r) << r.error;
        go = Make("enemy");
        relay = go->AddComponent<Relay>();
        anim = go->AddComponent<Animator>();
        anim->SetController(r.controller);
    }
    std::string State() const { return anim->GetCurrentAnimatorStateInfo().name; }

    // Plain pointers to things that live in the world. They dangle as soon as a test destroys the
    // object or the component, so such a test must first copy what it still needs.
    GameObject* go;
    Relay* relay;
    Animator* anim;
};

TEST_F(AnimatorTest, ClipEventReachesTheRelayByNameAtItsClipTimeOnEveryLoop) {
    // With the bool false, the transition to Running would be taken at exit time 1.0 and the
    // second event at 1.5 s would never come.
    anim->SetBool("Attacking", true);  // keeps it in the looping attack
    ASSERT_TRUE(anim->Play("Attack"));
    Frames(29);  // 0.483 s
    EXPECT_TRUE(relay->calls.empty());
    // 31 frames make 0.517 s, so the event at 0.5 s lies within these two steps.
    Frames(2);
    // Fatal on a mismatch, because the next lines index `calls[0]`.
    ASSERT_EQ(relay->calls.size(), 1u);
    EXPECT_EQ(relay->calls[0].method, "OnAttack");
    EXPECT_NEAR(relay->calls[0].time, 0.5, 1.0 / 60 + 1e-6);
    // 91 frames make 1.517 s, just past 1.0 + 0.5, the same event in the second loop.
    Frames(60);
    ASSERT_EQ(relay->calls.size(), 2u);
    EXPECT_NEAR(relay->calls[1].time, 1.5, 1.0 / 60 + 1e-6);
}

TEST_F(AnimatorTest, EventsAtTheClipStartFireOnEntryAndEventsWithoutReceiverWarn) {
    // The event sits at clip time 0, exactly where playback begins. It fires only because the
    // first step after an entry includes its starting time; later steps exclude theirs.
    anim->Play("Hit");
    Frames(1);
    EXPECT_EQ(relay->notes, (std::vector<std::string>{"hit begins"}));
    Frames(5);
    EXPECT_EQ(relay->notes.size(), 1u);  // a clip that does not loop fires once

    go->GetComponent<Relay>()->calls.clear();
    // Has no component that registered "CallBack", so the event of Attack at 0.5 s finds nobody.
    // 0.6 s passes the event and stays short of the exit time at 1.0.
    GameObject* lonely = Make("lonely");
    auto* a = lonely->AddComponent<Animator>();
    a->SetController(anim->controller());
    a->Play("Attack");
    Seconds(0.6);
    EXPECT_TRUE(
        console().Contains("'lonely': event 'CallBack' of state 'Attack' has no receiver", LogType::Warning));
}

// Going to Attack has no exit time and happens in the next step. The way back needs both the false
// bool and clip time 1.0: at about 0.6 s the state is still Attack, at about 1.05 s it has become
// Running. The single call is the event at 0.5 s of the one swing.
TEST_F(AnimatorTest, BoolMovesBetweenStatesAndTheWayBackWaitsForTheExitTime) {
    EXPECT_EQ(State(), "Running");
    anim->SetBool("Attacking", true);
    Frames(1);
    EXPECT_EQ(State(), "Attack");
    Seconds(0.3);
    anim->SetBool("Attacking", false);
    Seconds(0.3);
    EXPECT_EQ(State(), "Attack");  // finishes its swing first
    Seconds(0.45);
    EXPECT_EQ(State(), "Running");
    EXPECT_EQ(relay->calls.size(), 1u);
}

TEST_F(AnimatorTest, TriggerTakesTheAnyStateTransitionOnceAndIsUsedUp) {
    anim->SetBool("Attacking", true);
    Frames(1);
    // A trigger stays set until a transition uses it, and GetBool reads it like a bool. Were it
    // not cleared on use, the any-state transition would enter Death again in each step and its
    // clock would never get far.
    anim->SetTrigger("Death");
    EXPECT_TRUE(anim->GetBool("Death"));
    Frames(1);
    EXPECT_EQ(State(), "Death");
    EXPECT_FALSE(anim->GetBool("Death"));
    // 0.5 s of a 1.5 s clip is 0.333, just above the 0.3 asked for.
    Seconds(0.5);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.3f);  // not restarted every frame

    anim->SetTrigger("Death");
    anim->ResetTrigger("Death");
    // Death has no transitions of its own, so the test puts the animator back in Running. From
    // there the bool leads to Attack, while a trigger that had survived the reset could lead to
    // Death again.
    anim->Play("Running");
    Frames(1);
    EXPECT_EQ(State(), "Attack");  // "Attacking" is still true; the reset trigger did nothing
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirThresholds) {
    struct Case {
        float speed;
        int combo;
        const char* expected;
    };
    // The row with speed 2.0 pins "greater" as strict at the threshold 2, and the row with combo 2
    // shows that "equals" does not accept a near value.
    const Case cases[] = {
        {1.0f, 0, "Running"}, {2.0f, 0, "Running"}, {2.5f, 0, "Sprint"}, {0, 3, "Combo"}, {0, 2, "Running"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Needed for each row: Sprint and Combo have no transitions, so an animator that got there
        // would stay for the rows that follow. Both parameters are written each time for the same
        // reason, so no value carries over.
        anim->Play("Running");
        anim->SetFloat("Speed", c.speed);
        anim->SetInteger("Combo", c.combo);
        Frames(1);
        EXPECT_EQ(State(), c.expected);
    }
}

// The step skips the transitions while nothing they read has changed; every way a parameter
// or the state can change must still be seen, after any number of quiet frames.
TEST_F(AnimatorTest, TransitionsNoticeEveryChangeAfterQuietFrames) {
    // One move of a script: run the action, let the frames pass, then compare the state's name. A
    // null action becomes an empty function, which the loop below tests before calling.
    struct Step {
        std::function<void(Animator&)> action;  // before the frames; may be empty
        int frames;
        const char* expected;  // the state after them
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    auto set = [](auto f) { return std::function<void(Animator&)>(f); };
    const int attacking = StringToHash("Attacking"), speed = StringToHash("Speed"),
              combo = StringToHash("Combo"), death = StringToHash("Death");
    // Most rows first let five frames pass with nothing to do and then change one thing, which
    // must show after a single frame. The Rebind row checks both directions: the bool falls back
    // to false and the state to Running, and setting the bool once more must be noticed again.
    const std::vector<Case> cases = {
        {"bool by name",
         {{nullptr, 5, "Running"}, {set([](Animator& a) { a.SetBool("Attacking", true); }), 1, "Attack"}}},
        {"bool by id",
         {{nullptr, 5, "Running"}, {set([=](Animator& a) { a.SetBool(attacking, true); }), 1, "Attack"}}},
        {"float by name, first to an unchanged value",
         {{set([](Animator& a) { a.SetFloat("Speed", 0); }), 5, "Running"},
          {set([](Animator& a) { a.SetFloat("Speed", 2.5f); }), 1, "Sprint"}}},
        {"float by id",
         {{nullptr, 5, "Running"}, {set([=](Animator& a) { a.SetFloat(speed, 2.5f); }), 1, "Sprint"}}},
        {"int by name",
         {{set([](Animator& a) { a.SetInteger("Combo", 2); }), 5, "Running"},
          {set([](Animator& a) { a.SetInteger("Combo", 3); }), 1, "Combo"}}},
        {"int by id",
         {{nullptr, 5, "Running"}, {set([=](Animator& a) { a.SetInteger(combo, 3); }), 1, "Combo"}}},
        {"trigger by name after a reset one",
         {{set([](Animator& a) {
               // Set and reset before a frame runs, so the first step finds the trigger down and
               // the state stays Running. The later SetTrigger must still count as a change.
               a.SetTrigger("Death");
               a.ResetTrigger("Death");
           }),
           5, "Running"},
          {set([](Animator& a) { a.SetTrigger("Death"); }), 1, "Death"}}},
        {"trigger by id",
         {{nullptr, 5, "Running"}, {set([=](Animator& a) { a.SetTrigger(death); }), 1, "Death"}}},
        {"a condition that holds waits for its exit time with nothing changed",
         {{set([](Animator& a) {
               // The bool goes false after 5 frames and nothing is written after that. At 55
               // frames (0.917 s) the exit time 1.0 is not reached; at 65 frames (1.083 s) it is.
               // Only the clock opens this transition, so a step that waited for a parameter write
               // would stay in Attack for good.
               a.SetBool("Attacking", true);
               a.Play("Attack");
           }),
           5, "Attack"},
          {set([](Animator& a) { a.SetBool("Attacking", false); }), 50, "Attack"},
          {nullptr, 10, "Running"}}},
        {"a state entered by Play whose condition already holds",
         {{set([](Animator& a) {
               // Here no parameter changes before the second move, only the state. The bool is
               // still true from the start, so Running must be left for Attack in the first step
               // after Play.
               a.SetBool("Attacking", true);
               a.Play("Attack");
           }),
           5, "Attack"},
          {set([](Animator& a) { a.Play("Running"); }), 1, "Attack"}}},
        {"quiet in a state without transitions, then played back into one whose condition holds",
         {{set([](Animator& a) { a.SetFloat("Speed", 2.5f); }), 1, "Sprint"},
          {set([](Animator& a) {
               // With Speed 2.5 and Combo 3 both conditions of Running hold, and Sprint wins
               // because its transition is listed first. Setting Speed to 0 while in Sprint
               // changes nothing there, but after the next Play only the Combo condition still
               // holds, so the same entry now ends in Combo.
               a.Play("Running");
               a.SetInteger("Combo", 3);
           }),
           1, "Sprint"},
          {set([](Animator& a) { a.Play("Running"); }), 1, "Sprint"},
          {set([](Animator& a) { a.SetFloat("Speed", 0); }), 5, "Sprint"},
          {set([](Animator& a) { a.Play("Running"); }), 1, "Combo"}}},
        {"Rebind, back to the default values",
         {{set([](Animator& a) { a.SetBool("Attacking", true); }), 1, "Attack"},
          {set([](Animator& a) { a.Rebind(); }), 5, "Running"},
          {set([](Animator& a) { a.SetBool("Attacking", true); }), 1, "Attack"}}},
        {"a clip event's receiver sets a parameter",
         {{set([](Animator& a) {
               a.SetBool("Attacking", true);
               a.Play("Attack");
               // The handler runs inside the animator's own step, at 0.5 s, so the bool changes in
               // the middle of a frame. After 40 frames (0.667 s) the exit time still holds
               // Attack; after 65 (1.083 s) the change must have been seen. Capturing `a` by
               // reference works because the component outlives the steps of this case.
               a.RegisterMessage("CallBack", [&a](const std::string&) { a.SetBool("Attacking", false); });
           }),
           40, "Attack"},
          {nullptr, 25, "Running"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new animator for each case, so no remembered state or parameter leaks from one script
        // to the next. Only the parsed controller is shared with the fixture's animator.
        GameObject* o = Make("quiet");
        auto* a = o->AddComponent<Animator>();
        a->SetController(anim->controller());
        int step = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(step++));
            if (s.action)
                s.action(*a);
            Frames(s.frames);
            EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, s.expected);
        }
        world().Destroy(o);
        Frames(1);
    }
}

// Clip events between steps are looked for only when playback may have reached one: checked
// frame by frame against the plain search (every loop and event between the step's clip times),
// at speeds from a fraction of a loop to many loops per frame, with restarts and speed changes.
TEST_F(AnimatorTest, ClipEventsFireAsThePlainSearchFindsThem) {
    // The events are chosen for their edges: one at 0, two at the same time, and one exactly at
    // the clip's length. In a loop "end" of one pass and "start" of the next share a time: a step
    // from 0.79 to 0.81 s must fire "end" first, then "start".
    auto parsed = AnimatorController::Parse(R"({
      "parameters": [],
      "defaultState": "Loop",
      "states": [
        {"name": "Loop", "length": 0.8, "loop": true,
         "events": [ {"time": 0, "function": "E", "string": "start"}, {"time": 0.3, "function": "E", "string": "a"},
                     {"time": 0.3, "function": "E", "string": "b"}, {"time": 0.8, "function": "E", "string": "end"} ]},
        {"name": "Once", "length": 0.5,
         "events": [ {"time": 0.2, "function": "E", "string": "mid"}, {"time": 0.5, "function": "E", "string": "last"} ]}
      ]
    })",
                                            "events.json");
    ASSERT_TRUE(parsed) << parsed.error;
    struct Case {
        const char* state;
        float speed;
        int restartEvery;  // frames between Play(state, restartAt); 0: never
        float restartAt;
        int speedEvery;  // frames between speed changes (speed x 1.7, back after the next); 0: never
    };
    // Speed 61 advances about 1.02 s a frame, more than one loop of 0.8 s; 5000 advances about 83
    // s, some 104 loops, which exceeds the limit of loops searched per step. The restart points
    // 0.3/0.8 in Loop and 0.4 in Once (0.2 s of 0.5 s) fall on an event, where entry must include
    // it.
    const Case cases[] = {
        {"Loop", 1, 0, 0, 0},        {"Loop", 0.37f, 0, 0, 0}, {"Loop", 3.3f, 0, 0, 0},
        {"Loop", 61, 0, 0, 0},       {"Loop", 5000, 0, 0, 0},  {"Loop", 1, 17, 0.3f / 0.8f, 0},
        {"Loop", 2.1f, 23, 0, 7},    {"Loop", 0.9f, 0, 0, 5},  {"Once", 1, 0, 0, 0},
        {"Once", 0.2f, 40, 0.4f, 0}, {"Once", 9, 11, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at speed " + std::to_string(c.speed));
        GameObject* o = Make("events");
        auto* a = o->AddComponent<Animator>();
        std::vector<std::string> fired;
        // The handler writes to a local of this loop body. The object is therefore destroyed, and
        // a frame run, before the body ends.
        a->RegisterMessage("E", [&fired](const std::string& what) { fired.push_back(what); });
        a->SetController(parsed.controller);
        // Refers into the controller, which `parsed` keeps alive. The cast relies on each name in
        // the table being a state of it.
        const AnimatorState& s =
            parsed.controller->states()[static_cast<std::size_t>(parsed.controller->FindState(c.state))];
        // The plain search, on a clock kept as the animator keeps its own.
        float time = 0, speed = c.speed;
        // True until the first step after a Play. It makes the start of that step's range
        // inclusive.
        bool fresh = true;
        // Restarts the animator and the reference clock together. Play takes a fraction of the
        // clip while `time` is in seconds: 0.375 of a 0.8 s clip becomes 0.3 s.
        auto play = [&](float at) {
            a->Play(c.state, at);
            time = std::max(at, 0.0f) * s.length;
            fresh = true;
        };
        play(0);
        a->SetSpeed(speed);
        for (int frame = 1; frame <= 240; ++frame) {
            // Zero switches the feature off, and testing it first also keeps the remainder from
            // dividing by zero. The same holds for `speedEvery` below.
            if (c.restartEvery && frame % c.restartEvery == 0)
                play(c.restartAt);
            if (c.speedEvery && frame % c.speedEvery == 0) {
                // The integer quotient counts the changes: with 7, frame 7 gives 1 and the faster
                // speed, frame 14 gives 2 and the original one.
                speed = (frame / c.speedEvery) % 2 ? c.speed * 1.7f : c.speed;
                a->SetSpeed(speed);
            }
            // Emptied before each frame, so that `fired` holds the events of exactly one step, in
            // their order of delivery.
            fired.clear();
            Frames(1);
            // Read after the frame has run, so it is the length of the step just taken.
            const float seconds = world().time().deltaTime();
            std::vector<std::string> expected;
            // An advance is limited to 1000 clip lengths. The sum stays in float on purpose of the
            // comparison: an event on the edge of a step falls to one side or the other by
            // rounding, so a wider type here could disagree with the animator by a frame.
            const float advance = std::min(seconds * speed * s.speed, 1e3f * s.length);
            const float from = time, to = time + advance;
            // For a clip that does not loop both stay 0, so the search makes one pass with the
            // events at their plain times.
            double first = 0, last = 0;
            if (s.loop) {
                first = std::floor(static_cast<double>(from) / s.length);
                // At most 64 loops beyond the first are searched, 65 in all. At speed 5000 a frame
                // covers about 104 loops, so the events of the last ones are dropped both here and
                // in the animator.
                last = std::min(std::floor(static_cast<double>(to) / s.length), first + 64);
            }
            // The range is open at its start and closed at its end. A step ending exactly at 0.3 s
            // fires "a" and "b", and the next one, starting at 0.3, does not repeat them. After a
            // Play the start is included as well, or an event at the entry point would be lost.
            for (double loop = first; loop <= last; ++loop)
                for (const AnimationEvent& e : s.events)
                    if (const float t = static_cast<float>(loop * s.length + e.time);
                        (fresh ? t >= from : t > from) && t <= to)
                        expected.push_back(e.stringParameter);
            time = to;
            // Past 10000 lengths the clock is folded back into one loop. For the 0.8 s clip that
            // means beyond 8000 s, which speed 5000 reaches after roughly 96 of the 240 frames, so
            // the wrap is covered too.
            if (s.loop && time > 1e4f * s.length)
                time = std::fmod(time, s.length);
            fresh = false;
            // Stops at the first difference. The frame number points to the step where the two
            // searches part.
            ASSERT_EQ(fired, expected) << "frame " << frame;
        }
        world().Destroy(o);
        Frames(1);
    }
}

TEST_F(AnimatorTest, ParametersByHashAreTheParametersByName) {
    const int attacking = StringToHash("Attacking");
    anim->SetBool(attacking, true);
    EXPECT_TRUE(anim->GetBool("Attacking"));
    anim->SetFloat(StringToHash("Speed"), 1.25f);
    EXPECT_EQ(anim->GetFloat("Speed"), 1.25f);
    anim->SetTrigger(StringToHash("Death"));
    Frames(1);
    EXPECT_EQ(State(), "Death");
    // Play takes effect at once: the state reads Attack without a frame in between.
    EXPECT_TRUE(anim->Play(StringToHash("Attack")));
    EXPECT_EQ(State(), "Attack");
}

// A wrong type, an unknown name, an unknown id and an unknown state each give a warning and leave
// parameters and state as they were.
TEST_F(AnimatorTest, MisusedParametersWarnAndChangeNothing) {
    for (int frame = 0; frame < 3; ++frame)
        anim->SetFloat("Attacking", 1.0f);
    auto messages = console().Messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) {
                                return m.find("'Attacking' is a bool, not a float") != m.npos;
                            }),
              1);  // once, not every frame
    EXPECT_FALSE(anim->GetBool("Attacking"));
    anim->SetBool("Flying", true);
    EXPECT_TRUE(console().Contains("parameter 'Flying' does not exist", LogType::Warning));
    EXPECT_FALSE(anim->HasParameter("Flying"));
    EXPECT_TRUE(anim->HasParameter("Combo"));
    // No parameter has this id and there is no name to print, so the message shows the number with
    // a "#".
    anim->SetTrigger(12345);
    EXPECT_TRUE(console().Contains("parameter '#12345' does not exist", LogType::Warning));
    EXPECT_FALSE(anim->Play("Flying"));
    EXPECT_TRUE(console().Contains("state 'Flying' does not exist", LogType::Warning));
    EXPECT_EQ(State(), "Running");

    // Without a controller the setters and steps must be harmless, Play reports failure, and the
    // current state has an empty name.
    auto* bare = Make("bare")->AddComponent<Animator>();
    bare->SetBool("Attacking", true);
    EXPECT_FALSE(bare->Play("Attack"));
    Frames(2);
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo().name, "");
}

// Playing the state that is already current starts it again instead of being ignored. The second
// argument is a fraction of the clip, and both show in the state info before another frame runs.
TEST_F(AnimatorTest, PlayStartsAStateFromItsStartAndSpeedScalesPlayback) {
    anim->Play("Attack");
    Seconds(0.3);
    anim->Play("Attack");
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    anim->Play("Attack", 0.25f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);

    anim->Play("Attack");
    anim->SetSpeed(0);
    Seconds(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_TRUE(relay->calls.empty());  // frozen: no events
    anim->SetSpeed(2);
    // 0.26 s at speed 2 is 0.52 s of clip time, past the event at 0.5 s.
    Seconds(0.26);
    EXPECT_EQ(relay->calls.size(), 1u);  // the 0.5 s event after a quarter second at double speed
    // Negative speeds are clamped to zero, so a clip never plays backwards.
    anim->SetSpeed(-3);
    EXPECT_EQ(anim->speed(), 0.0f);
}

TEST_F(AnimatorTest, AbsurdSpeedsStayBoundedAndNeverHang) {
    anim->SetBool("Attacking", true);
    anim->Play("Attack");
    // The speed is clamped to 1e6. Even that would be about 16667 s a frame, which the limit of
    // 1000 lengths per step cuts to 1000 s of this 1 s clip.
    anim->SetSpeed(1e30f);
    EXPECT_EQ(anim->speed(), 1e6f);
    Frames(3);
    EXPECT_TRUE(std::isfinite(anim->GetCurrentAnimatorStateInfo().normalizedTime));
    // One event per loop and at most 65 loops per step, over three steps.
    EXPECT_LE(relay->calls.size(), 3u * 65u);  // a bounded number of loops per step
    // NaN would pass through ordinary comparisons and spoil the clock for good, so it has to end
    // up as a real number, here zero.
    anim->SetSpeed(std::nanf(""));
    EXPECT_EQ(anim->speed(), 0.0f);
}

// Frame after frame the clip clock is the sum of the capped advances, wrapped into its loop
// once it runs far past it, whether or not the state has events.
TEST_F(AnimatorTest, TheClockAtHugeSpeedsIsTheCappedSumWrappedIntoItsLoop) {
    struct Case {
        const char* state;
        float speed;
    };
    // At 1e6 each step is cut to 1000 lengths, so Sprint's clock stands at 10000 after ten frames,
    // which is not yet beyond the limit, and wraps in the eleventh. At 3e3 a frame adds about 50 s
    // and 40 frames about 2000 s, so neither the limit nor the wrap applies.
    for (const Case& c :
         {Case{"Sprint", 1e6f}, Case{"Sprint", 3e3f}, Case{"Running", 1e6f}, Case{"Attack", 1e6f}}) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.speed));
        // Keeps each state from being left: Attack would go to Running at its exit time with the
        // bool false, and Running would go to Attack with it true.
        anim->SetBool("Attacking", std::string(c.state) == "Attack");
        ASSERT_TRUE(anim->Play(c.state));
        anim->SetSpeed(c.speed);
        const float length = anim->GetCurrentAnimatorStateInfo().length;
        float expected = 0;
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1);
            expected += std::min(world().time().deltaTime() * c.speed, 1e3f * length);
            if (expected > 1e4f * length)
                expected = std::fmod(expected, length);
            const AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo();
            ASSERT_EQ(now.name, c.state);
            // Compared exactly, so the expected value must be built with the same float operations
            // in the same order as the animator's clock.
            ASSERT_EQ(now.normalizedTime, expected / length) << "frame " << frame;
        }
        anim->SetSpeed(1);
    }
}

TEST_F(AnimatorTest, TimeScaleSlowsAnimatorsUnlessTheyRunOnUnscaledTime) {
    anim->SetBool("Attacking", true);
    anim->Play("Attack");
    world().time().SetTimeScale(0.5f);
    // 60 frames at half scale advance the 1 s clip by 0.5 s.
    Frames(60);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);
    anim->updateMode = Animator::UpdateMode::UnscaledTime;
    // 30 frames of real time add 0.5 s although the time scale is still 0.5. The result 1.0, not
    // 0, shows that normalizedTime goes on counting past a loop's end.
    Frames(30);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-3f);
}

// By default, disabling forgets the state and the parameter values, so enabling starts again in
// Running with the bool false. One second is enough to pass the event at 0.5 s, so the empty list
// shows that nothing was stepped. With keepStateOnDisable the state survives, here through the
// object being switched off and on.
TEST_F(AnimatorTest, DisabledAnimatorHoldsStillAndComesBackFresh) {
    anim->SetBool("Attacking", true);
    Frames(1);
    anim->SetEnabled(false);
    Seconds(1);
    EXPECT_TRUE(relay->calls.empty());
    anim->SetEnabled(true);
    EXPECT_EQ(State(), "Running");
    EXPECT_FALSE(anim->GetBool("Attacking"));

    anim->keepStateOnDisable = true;
    anim->Play("Attack");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(State(), "Attack");
}

// The step plays exactly the animators that are active and enabled, whatever way they got
// there or left.
TEST_F(AnimatorTest, OnlyActiveAndEnabledAnimatorsAdvance) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing. What they act on comes in as the parent, the animator's own object and the
        // animator.
        void (*change)(GameObject& parent, GameObject& own, Animator& a);
        bool advances;
    };
    // An animator advances only if its component is enabled and its object and the parents above
    // it are active. The rows reach the same end conditions in different orders, because joining
    // and leaving the step has to work from either side.
    const Case cases[] = {
        {"untouched", [](GameObject&, GameObject&, Animator&) {}, true},
        {"component disabled", [](GameObject&, GameObject&, Animator& a) { a.SetEnabled(false); }, false},
        {"object inactive", [](GameObject&, GameObject& o, Animator&) { o.SetActive(false); }, false},
        {"parent inactive", [](GameObject& p, GameObject&, Animator&) { p.SetActive(false); }, false},
        {"parent off and on again",
         [](GameObject& p, GameObject&, Animator&) {
             p.SetActive(false);
             p.SetActive(true);
         },
         true},
        {"component off and on again",
         [](GameObject&, GameObject&, Animator& a) {
             a.SetEnabled(false);
             a.SetEnabled(true);
         },
         true},
        {"enabled again while its object is inactive",
         [](GameObject&, GameObject& o, Animator& a) {
             // Enabling the component is not enough while its object is inactive, so this must not
             // bring it back into the step.
             a.SetEnabled(false);
             o.SetActive(false);
             a.SetEnabled(true);
         },
         false},
        {"object inactive, then the component re-enabled, then the object active",
         [](GameObject&, GameObject& o, Animator& a) {
             // The component is toggled while its object is off; the activation at the end is what
             // must bring it back, and only once, or the clock would run too fast.
             o.SetActive(false);
             a.SetEnabled(false);
             a.SetEnabled(true);
             o.SetActive(true);
         },
         true},
        {"object moved under an inactive parent",
         [](GameObject& p, GameObject& o, Animator&) {
             // Detached first, so that switching the parent off does not reach it. The move under
             // the inactive parent alone has to stop it.
             o.transform()->SetParent(nullptr);
             p.SetActive(false);
             o.transform()->SetParent(p.transform());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Make("parent");
        GameObject* own = Make("own");
        own->transform()->SetParent(parent->transform());
        auto* a = own->AddComponent<Animator>();
        a->SetController(anim->controller());
        // Otherwise the rows that switch off and on would come back in Running with a fresh clock.
        // Sprint is used because it has no transitions and therefore stays current for the whole
        // half second.
        a->keepStateOnDisable = true;
        ASSERT_TRUE(a->Play("Sprint"));
        c.change(*parent, *own, *a);
        EXPECT_EQ(a->isActiveAndEnabled(), c.advances);
        Seconds(0.5);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Sprint");
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, c.advances ? 0.5f : 0.0f, 0.05f);
    }

    // Made on an inactive object: stepped from its activation on.
    GameObject* later = Make("later");
    later->SetActive(false);
    auto* made = later->AddComponent<Animator>();
    made->SetController(anim->controller());
    made->keepStateOnDisable = true;
    ASSERT_TRUE(made->Play("Sprint"));
    // This half second passes while the object is inactive and must not count: the clock is
    // expected at 0.5 in the end, not 1.0.
    Seconds(0.5);
    later->SetActive(true);
    Seconds(0.5);
    EXPECT_NEAR(made->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.05f);

    // A destroy asked for this frame: the step leaves it alone (its clip-start event stays unsent).
    anim->Play("Hit");
    // Destroys only the component. The object and its Relay live on, so `relay` can still be read
    // afterwards.
    world().Destroy(anim);
    Frames(1);
    EXPECT_TRUE(relay->notes.empty());
}

TEST_F(AnimatorTest, AnAnimatorMadeWhereADestroyedOneLivedIsStepped) {
    // A pooled enemy's animator often lands in the memory of a destroyed template's.
    const void* oldAddress = anim;
    std::shared_ptr<const AnimatorController> controller = anim->controller();
    world().DestroyImmediate(go);
    GameObject* reborn = nullptr;
    Animator* again = nullptr;
    // Candidates at other addresses are kept alive until the search ends. Freeing each one right
    // away could make the allocator hand out the same wrong block every time.
    std::vector<GameObject*> misses;
    for (int attempt = 0; attempt < 64 && !reborn; ++attempt) {
        GameObject* candidate = Make("enemy");
        Animator* a = candidate->AddComponent<Animator>();
        if (static_cast<const void*>(a) == oldAddress) {
            reborn = candidate;
            again = a;
        } else {
            misses.push_back(candidate);
        }
    }
    for (GameObject* m : misses)
        world().DestroyImmediate(m);
    // Whether memory is reused is up to the allocator, so a miss after 64 attempts skips the test
    // instead of failing it.
    if (!reborn)
        GTEST_SKIP() << "the allocator did not reuse the address (sanitizer quarantine)";
    again->SetController(controller);
    ASSERT_TRUE(again->Play("Sprint"));
    Seconds(0.5);
    EXPECT_NEAR(again->GetCurrentAnimatorStateInfo().normalizedTime, 0.5, 0.05);
}

// Two ways for a receiver to pull the ground from under the running step: its own object is marked
// for destruction, or the state whose events are being sent is no longer the current one.
TEST_F(AnimatorTest, ReceiverThatDestroysItsObjectOrSwitchesStateEndsTheStepSafely) {
    class Killer : public Component {
    public:
        void Awake() override {
            RegisterMessage("CallBack", [this](const std::string&) { world().Destroy(gameObject()); });
        }
    };
    GameObject* doomed = Make("doomed");
    doomed->AddComponent<Killer>();
    auto* a = doomed->AddComponent<Animator>();
    a->SetController(anim->controller());
    a->Play("Attack");
    Seconds(2);
    EXPECT_EQ(world().Find("doomed"), nullptr);

    // The event at time 0 of Hit switches to Sprint from inside the step. The state must stay
    // Sprint, with neither the rest of Hit nor its return to Running taking over.
    relay->RegisterMessage("Note", [this](const std::string&) { anim->Play("Sprint"); });
    anim->Play("Hit");
    Frames(2);
    EXPECT_EQ(State(), "Sprint");
}

// Receivers that destroy other animators' objects at once, or make new animators, in the middle
// of the animators' step: every other animator still steps that frame, a new one from the next.
TEST_F(AnimatorTest, ReceiversThatDestroyOrMakeAnimatorsMidStepLeaveTheOthersStepped) {
    // On its event it destroys its victims immediately and, the first time only, makes a new
    // animator. `firedAt` stays at -1 until then.
    class Spawner : public Component {
    public:
        std::vector<GameObject*> victims;
        Animator* made = nullptr;
        double firedAt = -1;
        void Awake() override {
            RegisterMessage("CallBack", [this](const std::string&) {
                firedAt = world().time().time();
                for (GameObject* v : victims)
                    world().DestroyImmediate(v);
                // The pointers are dead after DestroyImmediate, and a later loop of the clip would
                // send the event again.
                victims.clear();
                if (!made)
                    made = world().CreateGameObject("made")->AddComponent<Animator>();
            });
        }
    };
    // The first attacker's event destroys the next two and makes a new animator; the last
    // attacker comes after them in the step and must still hear its event in the same frame.
    GameObject* first = Make("first");
    auto* spawner = first->AddComponent<Spawner>();
    // After the event the entries for "second" and "third", here and in `relays`, point to
    // destroyed components. From then on only `relays.back()`, which belongs to "last", may be
    // used.
    std::vector<Animator*> attackers{first->AddComponent<Animator>()};
    std::vector<Relay*> relays;
    for (const char* name : {"second", "third", "last"}) {
        GameObject* g = Make(name);
        relays.push_back(g->AddComponent<Relay>());
        attackers.push_back(g->AddComponent<Animator>());
        if (std::string(name) != "last")
            spawner->victims.push_back(g);
    }
    for (Animator* a : attackers) {
        a->SetController(anim->controller());
        a->SetBool("Attacking", true);
        ASSERT_TRUE(a->Play("Attack"));
    }
    Frames(31);  // past the event at 0.5 s, which every attacker reaches in the same frame
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_EQ(world().Find("second"), nullptr);
    EXPECT_EQ(world().Find("third"), nullptr);
    ASSERT_EQ(relays.back()->calls.size(), 1u);
    // Both times come from the world clock, so exact equality means that the two events were
    // delivered in the same frame.
    EXPECT_EQ(relays.back()->calls[0].time, spawner->firedAt);
    // The new animator had no controller when it was made in the middle of the step. Given one
    // now, it must advance like the others.
    spawner->made->SetController(anim->controller());
    ASSERT_TRUE(spawner->made->Play("Sprint"));
    Seconds(0.5);
    EXPECT_NEAR(spawner->made->GetCurrentAnimatorStateInfo().normalizedTime, 0.5, 0.05);
}

// A path that cannot be loaded makes SetController return false and log an error naming the path.
// The animator goes on with the controller it had, the same object and not a copy.
TEST_F(AnimatorTest, SetControllerByPathLogsTheErrorAndKeepsTheOldController) {
    auto before = anim->controller();
    EXPECT_FALSE(anim->SetController("controllers/Nothing.controller.json"));
    EXPECT_TRUE(console().Contains("controllers/Nothing.controller.json", LogType::Error));
    EXPECT_EQ(anim->controller(), before);
}

// The names of kController's parameters, in another order and with other types for two of them.
constexpr const char* kOtherOrder = R"({
      "parameters": [ {"name": "Combo", "type": "int"}, {"name": "Speed", "type": "bool"},
                      {"name": "Death", "type": "trigger"}, {"name": "Attacking", "type": "float"} ],
      "defaultState": "Idle",
      "states": [ {"name": "Idle", "length": 1.0, "loop": true,
                   "transitions": [ {"to": "Fast", "conditions": [ {"parameter": "Speed", "mode": "if"} ]} ]},
                  {"name": "Fast", "length": 1.0, "loop": true} ]
})";

// Parameters whose place is remembered must act as the bare ids do in every case the memory
// could go wrong: another controller with the parameters in another order, no controller, a
// wrong type, an unknown name, and one Parameter shared by two animators.
TEST_F(AnimatorTest, RememberedParametersActAsTheBareIds) {
    auto other = AnimatorController::Parse(kOtherOrder, "other.json");
    ASSERT_TRUE(other) << other.error;
    const std::shared_ptr<const AnimatorController> enemy = anim->controller();

    // Bool to Reset write a parameter; Enemy, Other and None swap the controller; Step runs a
    // frame of the whole world, whichever animator the action names.
    enum class Op { Bool, Float, Int, Trigger, Reset, Enemy, Other, None, Rebind, Step };
    // `value` serves all types: a bool is true when it is not 0, and an int is cast from it.
    // `name` is left out for the operations that touch no parameter.
    struct Action {
        int animator;  // 0 or 1
        Op op;
        const char* name = "";
        float value = 0;
    };
    struct Case {
        const char* label;
        std::vector<Action> script;
    };
    // The two controllers keep every parameter at a different place: "Attacking" is first in one
    // and last in the other. A remembered place used after a swap would therefore hit another
    // parameter, "Combo" instead of "Attacking", unless it is looked up anew. The last case
    // alternates one set between both controllers to force that again and again.
    const std::vector<Case> cases = {
        {"each type, written twice and changed",
         {{0, Op::Bool, "Attacking", 1},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Step},
          {0, Op::Float, "Speed", 3},
          {0, Op::Int, "Combo", 3},
          {0, Op::Step},
          {0, Op::Bool, "Attacking", 0},
          {0, Op::Step},
          {0, Op::Trigger, "Death"},
          {0, Op::Reset, "Death"},
          {0, Op::Step},
          {0, Op::Trigger, "Death"},
          {0, Op::Step}}},
        {"wrong types and unknown names",
         {{0, Op::Float, "Attacking", 1},
          {0, Op::Bool, "Speed", 1},
          {0, Op::Trigger, "Attacking"},
          {0, Op::Bool, "Death", 1},
          {0, Op::Int, "Flying", 2},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Step}}},
        {"the controller swapped after the first writes",
         {{0, Op::Bool, "Attacking", 1},
          {0, Op::Float, "Speed", 1.5f},
          {0, Op::Other},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Float, "Attacking", 2},
          {0, Op::Bool, "Speed", 1},
          {0, Op::Step},
          {0, Op::Int, "Combo", 3},
          {0, Op::Enemy},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Int, "Combo", 3},
          {0, Op::Step}}},
        {"no controller, then one",
         {{0, Op::None},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Trigger, "Death"},
          {0, Op::Enemy},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Step}}},
        {"the same controller set again, and a rebind",
         {{0, Op::Bool, "Attacking", 1},
          {0, Op::Enemy},
          {0, Op::Step},
          {0, Op::Bool, "Attacking", 1},
          {0, Op::Rebind},
          {0, Op::Float, "Speed", 4},
          {0, Op::Step}}},
        {"one parameter set shared by animators of two controllers",
         {{1, Op::Other},
          {0, Op::Bool, "Attacking", 1},
          {1, Op::Bool, "Attacking", 1},
          {1, Op::Float, "Attacking", 2},
          {0, Op::Float, "Attacking", 2},
          {1, Op::Bool, "Speed", 1},
          {0, Op::Bool, "Speed", 1},
          {0, Op::Int, "Combo", 3},
          {1, Op::Int, "Combo", 3},
          {0, Op::Step},
          {1, Op::Trigger, "Death"},
          {0, Op::Trigger, "Death"},
          {0, Op::Step}}},
    };
    const char* names[] = {"Attacking", "Speed", "Combo", "Death", "Flying"};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // plain[k] is set by bare ids; kept[k] through one shared set of remembered parameters.
        Animator* plain[2];
        Animator* kept[2];
        for (int k = 0; k < 2; ++k) {
            plain[k] = Make("plain")->AddComponent<Animator>();
            kept[k] = Make("kept")->AddComponent<Animator>();
            plain[k]->SetController(enemy);
            kept[k]->SetController(enemy);
        }
        // Made anew for each case, so that every script begins with nothing remembered, and shared
        // by both `kept` animators within it.
        std::vector<Animator::Parameter> params;
        for (const char* n : names)
            params.emplace_back(n);
        // Finds the remembered parameter by its position in `names`. A name missing from that list
        // would index past the end, so each name used in a script must be in it. The reference
        // stays valid because `params` no longer grows.
        auto param = [&](std::string_view n) -> Animator::Parameter& {
            return params[static_cast<std::size_t>(std::find(std::begin(names), std::end(names), n) -
                                                   std::begin(names))];
        };
        // Counts the messages that name the given object. Both animators of a side have the same
        // name and are counted together.
        auto warnings = [&](const char* who) {
            int n = 0;
            for (const std::string& m : console().Messages())
                n += m.find(std::string("Animator on '") + who + "'") != m.npos;
            return n;
        };
        // The console keeps the messages of earlier cases, so only the increase since this point
        // is compared.
        const int plainWarningsBefore = warnings("plain"), keptWarningsBefore = warnings("kept");
        for (std::size_t step = 0; step < c.script.size(); ++step) {
            const Action& a = c.script[step];
            SCOPED_TRACE("action " + std::to_string(step));
            Animator& p = *plain[a.animator];
            Animator& k = *kept[a.animator];
            const int id = StringToHash(a.name);
            switch (a.op) {
                case Op::Bool:
                    p.SetBool(id, a.value != 0);
                    k.SetBool(param(a.name), a.value != 0);
                    break;
                case Op::Float:
                    p.SetFloat(id, a.value);
                    k.SetFloat(param(a.name), a.value);
                    break;
                case Op::Int:
                    p.SetInteger(id, static_cast<int>(a.value));
                    k.SetInteger(param(a.name), static_cast<int>(a.value));
                    break;
                case Op::Trigger:
                    p.SetTrigger(id);
                    k.SetTrigger(param(a.name));
                    break;
                case Op::Reset:
                    p.ResetTrigger(id);
                    k.ResetTrigger(param(a.name));
                    break;
                case Op::Enemy:
                    p.SetController(enemy);
                    k.SetController(enemy);
                    break;
                case Op::Other:
                    p.SetController(other.controller);
                    k.SetController(other.controller);
                    break;
                case Op::None:
                    // The typed empty pointer picks the overload that takes a controller, not the
                    // one that takes a path.
                    p.SetController(std::shared_ptr<const AnimatorController>());
                    k.SetController(std::shared_ptr<const AnimatorController>());
                    break;
                case Op::Rebind:
                    p.Rebind();
                    k.Rebind();
                    break;
                case Op::Step:
                    Frames(1);
                    break;
            }
            // Both pairs are compared after every action, including the animator that was not
            // acted on, since the shared parameters could carry an effect across.
            for (int j = 0; j < 2; ++j) {
                const AnimatorStateInfo ps = plain[j]->GetCurrentAnimatorStateInfo();
                const AnimatorStateInfo ks = kept[j]->GetCurrentAnimatorStateInfo();
                EXPECT_EQ(ps.name, ks.name) << "animator " << j;
                EXPECT_EQ(ps.normalizedTime, ks.normalizedTime) << "animator " << j;
                // Each parameter is read through all three getters whatever its type is in the
                // current controller, so a write that landed in the wrong place or under the wrong
                // type shows up as a difference.
                for (const char* n : {"Attacking", "Speed", "Combo", "Death"}) {
                    EXPECT_EQ(plain[j]->GetBool(n), kept[j]->GetBool(n)) << n;
                    EXPECT_EQ(plain[j]->GetFloat(n), kept[j]->GetFloat(n)) << n;
                    EXPECT_EQ(plain[j]->GetInteger(n), kept[j]->GetInteger(n)) << n;
                }
            }
            // The remembered form must also complain as often as the bare ids do, neither staying
            // silent about a wrong type or unknown name nor repeating itself.
            EXPECT_EQ(warnings("plain") - plainWarningsBefore, warnings("kept") - keptWarningsBefore);
        }
    }
}

}  // namespace
