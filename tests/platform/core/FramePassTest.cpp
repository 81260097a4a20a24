// The per-frame passes (FixedUpdate, Update, LateUpdate): who they reach when components are
// turned on, off, destroyed or moved while a pass runs, and that idle components cost nothing.
#include <gtest/gtest.h>

#include <array>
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
        // The action is moved out of the member before it runs, so it happens once even if it
        // throws, and it may set a new duringUpdate for the next frame without that being wiped
        // afterwards.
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
    // Creation order is a, b, p, c, and the expected logs depend on it. Moving c under p does not
    // change its place in the passes.
    Stage() {
        a = Add(world.CreateGameObject("a"));
        b = Add(world.CreateGameObject("b"));
        p = world.CreateGameObject("p");
        GameObject* cObject = world.CreateGameObject("c");
        // False keeps the local values instead of the world pose. Only the parent link matters
        // here, since it lets c go inactive through p.
        cObject->transform()->SetParent(p->transform(), false);
        c = Add(cObject);
        // This first frame also logs, so the log is cleared after it and each test begins with
        // three running actors and no entries.
        world.Step();  // every one started
        log.clear();
    }
    Actor* Add(GameObject* go) {
        Actor* actor = go->AddComponent<Actor>();
        // Update and LateUpdate use the log without a null check, so it has to be set before the
        // world steps again.
        actor->log = &log;
        return actor;
    }
    // Runs one frame and hands back only what that frame logged. Clearing first matters because a
    // case may step the world itself beforehand, which leaves entries from frames nobody looks at.
    Log Frame() {
        log.clear();
        world.Step();
        return std::exchange(log, {});
    }

    World world{Quiet()};
    // Built from world.console(), so it has to stay declared after world: members are initialised
    // in declaration order.
    brelka::test::ConsoleRecorder console{world.console()};
    Log log;
    Actor* a = nullptr;
    Actor* b = nullptr;
    Actor* c = nullptr;
    GameObject* p = nullptr;
};

// One row of the table below. Either function may be left null, meaning nothing is done at that
// point.
struct PassCase {
    const char* what;
    // Run between frames, before the frame looked at.
    std::function<void(Stage&)> before;
    // Run inside b's Update in that frame.
    std::function<void(Stage&)> duringB;
    // The log of the frame in which b acts, then the log of the one after it. The second shows
    // whether the change lasted or was only a matter of timing within one pass.
    Log frame;
    Log next;
};

// Every Update comes before the first LateUpdate, and each pass goes in creation order.
const Log kAll = {"a:U", "b:U", "c:U", "a:L", "b:L", "c:L"};
const Log kNoC = {"a:U", "b:U", "a:L", "b:L"};

TEST(FramePassTest, ChangesMadeDuringAPassReachOnlyTheComponentsNotYetCalled) {
    // LateUpdate is a pass of its own, so a change made in b's Update is already in force there.
    // When b disables a, the frame has a:U but no a:L. When b enables a, a's turn in Update is
    // gone but a:L still appears, and a:U returns on the next frame.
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
             // Leaving and rejoining within one callback must not cost c its turn, move it to the
             // end or have it called twice.
             t.c->SetEnabled(false);
             t.c->SetEnabled(true);
         },
         kAll, kAll},
        {"b turns c on and off again", [](auto& t) { t.c->SetEnabled(false); },
         [](auto& t) {
             // Only the state at the moment the pass reaches c counts. Having been enabled for an
             // instant earns it no call.
             t.c->SetEnabled(true);
             t.c->SetEnabled(false);
         },
         kNoC, kNoC},
        {"b turns itself off and on again", nullptr,
         [](auto& t) {
             // Here b is the very component being called. It must not get a second Update in the
             // same pass after rejoining, and it must still get its LateUpdate.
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
             // A whole frame passes with a out of the lists, so this tests a real return and not a
             // change undone before any pass ran. On return a comes first again, not last.
             t.world.Step();
             t.a->SetEnabled(true);
         },
         nullptr, kAll, kAll},
        {"a's object turned off and on between frames keeps its place",
         [](auto& t) {
             // The same round trip by way of the object's active flag instead of the component's
             // enabled flag.
             t.a->gameObject()->SetActive(false);
             t.world.Step();
             t.a->gameObject()->SetActive(true);
         },
         nullptr, kAll, kAll},
    };
    for (const PassCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a new world, so components disabled or destroyed by one row cannot affect
        // the next.
        Stage t;
        if (k.before)
            k.before(t);
        // Capturing t and k by reference is fine because both outlive the two frames below, and
        // the action is used up in the first of them.
        if (k.duringB)
            t.b->duringUpdate = [&t, &k] { k.duringB(t); };
        EXPECT_EQ(t.Frame(), k.frame);
        EXPECT_EQ(t.Frame(), k.next);
    }
}

// The new actor is added while the Update pass is running. It must appear in neither pass of that
// frame, and on the next it comes last, being the newest.
TEST(FramePassTest, ComponentsMadeInAPassStartBeforeTheirFirstUpdateOnTheNextFrame) {
    Stage s;
    Actor* made = nullptr;
    s.b->duringUpdate = [&] { made = s.Add(s.world.CreateGameObject("new")); };
    EXPECT_EQ(s.Frame(), kAll);
    // Shows that b's action really ran. Without it, the matching first log could also mean that
    // nothing had been created.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.Frame(), (Log{"a:U", "b:U", "c:U", "new:U", "a:L", "b:L", "c:L", "new:L"}));
}

TEST(FramePassTest, AThrowingUpdateIsReportedAndStillCalledNextFrame) {
    Stage s;
    int throws = 0;
    // The actor logs b:U before it runs its action, so the expected log is the full one: the
    // exception must stop neither c's Update nor any LateUpdate, b's included.
    std::function<void()> thrower = [&] {
        ++throws;
        throw std::runtime_error("b broke");
    };
    s.b->duringUpdate = thrower;
    EXPECT_EQ(s.Frame(), kAll);
    EXPECT_TRUE(s.console.Contains("b broke", LogType::Exception));
    EXPECT_EQ(s.Frame(), kAll);
    // The second frame calls b again but does not throw, because the action was taken out of the
    // member before it ran.
    EXPECT_EQ(throws, 1);
}

TEST(FramePassTest, AnUnloadedSceneIsNotCalledForTheRestOfThePass) {
    Stage s;
    Scene& level = s.world.CreateScene("Level");
    // Made after c, so its turn in the pass is still to come when b unloads the scene.
    GameObject* inLevel = s.world.CreateGameObject("inLevel", &level);
    s.Add(inLevel);
    // Lets the new actor start. Otherwise its absence from the log would only show that it had not
    // started yet.
    s.world.Step();
    s.b->duringUpdate = [&] { s.world.UnloadSceneImmediate(level); };
    EXPECT_EQ(s.Frame(), kAll);
    EXPECT_EQ(s.Frame(), kAll);
}

TEST(FramePassTest, ASceneStillLoadingIsNotCalledUntilItIsActivated) {
    Stage s;
    Scene& loading = s.world.BeginSceneLoad("Loading");
    s.Add(s.world.CreateGameObject("late", &loading));
    // The actor exists and is enabled, yet its scene keeps it out of both passes. Once the scene
    // is activated it is called on the very next frame, after c.
    EXPECT_EQ(s.Frame(), kAll);
    s.world.ActivateScene(loading);
    EXPECT_EQ(s.Frame(), (Log{"a:U", "b:U", "c:U", "late:U", "a:L", "b:L", "c:L", "late:L"}));
}

// Pooled objects come and go all the time: the passes keep a leaver's place for its return.
// Random churn (deterministic per seed) is checked against a plain model of the passes: every
// started, enabled, active component not being destroyed is called once, in creation order, as
// the pass reaches it, whatever earlier callees changed.
struct ChurnActor : Component {
    int id = 0;
    std::vector<std::pair<int, char>>* log = nullptr;
    std::function<void()> duringUpdate;
    void Update() override {
        log->emplace_back(id, 'U');
        if (auto action = std::exchange(duringUpdate, {}))
            action();
    }
    void LateUpdate() override { log->emplace_back(id, 'L'); }
};

// Runs the same random operations on a real world and on a small model of it, then compares who
// was called. ApplyToModel and ApplyToWorld have to skip and change exactly the same things, or
// the two drift apart and every later frame fails.
struct Churn {
    enum Kind { ToggleEnabled, ToggleActive, ToggleParent, DestroyIt, RestMost };
    // For ToggleParent the index names a parent, 0 to 3. For RestMost only its remainder by 4 is
    // used. For the other kinds it names an actor.
    struct Op {
        Kind kind;
        int index;
    };
    static constexpr int kActors = 24;
    static constexpr int kParents = 4;
    // Actor i sits under parent i % 5 when that is a parent, else at the root; every seventh is
    // made on an inactive object, so it first starts when activated later.
    struct ModelActor {
        // Started is never reset, so an actor that rests and returns needs no second start.
        // Destroying also stays set once gone is, and RestMost relies on that to skip freed actors
        // with a single check.
        bool enabled = true, selfActive = true, started = false, destroying = false, gone = false;
        int parent = -1;
    };

    explicit Churn(unsigned seed) : rng(seed) {
        for (int j = 0; j < kParents; ++j)
            parents.push_back(world.CreateGameObject("p" + std::to_string(j)));
        for (int i = 0; i < kActors; ++i) {
            ModelActor m;
            // For example, actor 7 gives 7 % 5 = 2 and sits under p2, while actor 9 gives 4, which
            // is no parent, and stays at the root.
            m.parent = i % 5 < kParents ? i % 5 : -1;
            // False for actors 3, 10 and 17.
            m.selfActive = i % 7 != 3;
            GameObject* go = world.CreateGameObject("a" + std::to_string(i));
            if (m.parent >= 0)
                go->transform()->SetParent(parents[static_cast<std::size_t>(m.parent)]->transform(), false);
            // The object is switched off before the component is added, so those actors begin life
            // on an inactive object.
            go->SetActive(m.selfActive);
            auto* actor = go->AddComponent<ChurnActor>();
            actor->id = i;
            actor->log = &log;
            actors.push_back(actor);
            model.push_back(m);
        }
    }

    // Returns a number from 0 to n - 1, so n must not be zero. The multiplication wraps at 32
    // bits, which unsigned arithmetic allows, and the low eight bits are dropped because they
    // repeat after short cycles in such a generator.
    unsigned Next(unsigned n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    }
    Op RandomOp() {
        // Out of 100 rolls, 35 toggle an object, 35 a component, 18 a parent, 5 rest most actors
        // and 7 destroy one. Destroys are kept rare because nothing replaces a destroyed actor.
        const unsigned roll = Next(100);
        const int i = static_cast<int>(Next(kActors));
        if (roll < 35)
            return {ToggleActive, i};
        if (roll < 70)
            return {ToggleEnabled, i};
        if (roll < 88)
            return {ToggleParent, i % kParents};
        if (roll < 93)
            return {RestMost, i};
        return {DestroyIt, i};
    }

    bool ModelActive(const ModelActor& m) const {
        return m.selfActive && (m.parent < 0 || parentActive[static_cast<std::size_t>(m.parent)]);
    }
    bool ModelCalled(const ModelActor& m) const {
        return m.started && m.enabled && ModelActive(m) && !m.destroying && !m.gone;
    }
    void ApplyToModel(const Op& op) {
        if (op.kind == ToggleParent) {
            parentActive[static_cast<std::size_t>(op.index)] =
                !parentActive[static_cast<std::size_t>(op.index)];
            return;
        }
        if (op.kind == RestMost) {
            // With index 6, for example, 6 % 4 = 2, so actors 2, 6, 10 and so on are left as they
            // are and the rest go inactive. This empties most of the lists in one go.
            for (int i = 0; i < kActors; ++i)
                if (i % 4 != op.index % 4 && !model[static_cast<std::size_t>(i)].destroying)
                    model[static_cast<std::size_t>(i)].selfActive = false;
            return;
        }
        ModelActor& m = model[static_cast<std::size_t>(op.index)];
        // Matches the null and pending checks in ApplyToWorld: an operation on a leaving or freed
        // actor does nothing on either side.
        if (m.destroying || m.gone)
            return;
        if (op.kind == ToggleEnabled)
            m.enabled = !m.enabled;
        else if (op.kind == ToggleActive)
            m.selfActive = !m.selfActive;
        else
            m.destroying = true;
    }
    void ApplyToWorld(const Op& op) {
        if (op.kind == ToggleParent) {
            GameObject* p = parents[static_cast<std::size_t>(op.index)];
            // Toggles the parent's own flag. Parents are never destroyed, so no check is needed.
            p->SetActive(!p->activeSelf());
            return;
        }
        if (op.kind == RestMost) {
            for (int i = 0; i < kActors; ++i)
                if (ChurnActor* a = actors[static_cast<std::size_t>(i)];
                    i % 4 != op.index % 4 && a && !a->IsDestroyPending())
                    a->gameObject()->SetActive(false);
            return;
        }
        // Null once the component has been freed; Frame sees to that.
        ChurnActor* a = actors[static_cast<std::size_t>(op.index)];
        if (!a || a->IsDestroyPending())
            return;
        if (op.kind == ToggleEnabled)
            a->SetEnabled(!a->enabled());
        else if (op.kind == ToggleActive)
            a->gameObject()->SetActive(!a->gameObject()->activeSelf());
        else
            world.Destroy(a);
    }

    // One frame: some changes before it, some made by callees in its Update pass.
    void Frame() {
        // Zero to three changes, made on both sides at once since no pass is running.
        for (unsigned k = Next(4); k > 0; --k) {
            const Op op = RandomOp();
            ApplyToModel(op);
            ApplyToWorld(op);
        }
        // Zero to two pairs of an actor and what it does in its Update. They are drawn before
        // either side runs the frame, so both work from the same list.
        std::vector<std::pair<int, Op>> during;
        for (unsigned k = Next(3); k > 0; --k)
            during.emplace_back(static_cast<int>(Next(kActors)), RandomOp());

        std::vector<std::pair<int, char>> expected;
        // Starting is settled once, before the Update pass. An actor that first becomes active
        // through another's Update is therefore not called this frame, not even in LateUpdate.
        for (ModelActor& m : model)
            if (!m.started && !m.gone && !m.destroying && m.enabled && ModelActive(m))
                m.started = true;
        for (int i = 0; i < kActors; ++i) {
            // Asked as each actor's turn comes, not up front, so an operation run by an earlier
            // actor already counts for the later ones. An actor that is skipped here never runs
            // its own operations.
            if (!ModelCalled(model[static_cast<std::size_t>(i)]))
                continue;
            expected.emplace_back(i, 'U');
            for (auto& [who, op] : during)
                if (who == i)
                    ApplyToModel(op);
        }
        for (int i = 0; i < kActors; ++i)
            if (ModelCalled(model[static_cast<std::size_t>(i)]))
                expected.emplace_back(i, 'L');
        std::size_t callees = 0;
        for (ModelActor& m : model) {
            // Destroyed actors leave at the end of the frame, so they are dropped before counting
            // the callees the world should have left.
            if (m.destroying)
                m.gone = true;
            callees += ModelCalled(m) ? 1 : 0;
        }

        for (auto& [who, op] : during)
            if (ChurnActor* a = actors[static_cast<std::size_t>(who)]; a && !a->IsDestroyPending()) {
                // The same actor may have been drawn twice. The new action wraps the earlier one,
                // so both run in drawn order, as the model's loop does.
                auto previous = std::move(a->duringUpdate);
                a->duringUpdate = [this, op, previous] {
                    if (previous)
                        previous();
                    ApplyToWorld(op);
                };
            }
        log.clear();
        world.Step();
        // An actor that was not called still holds its action. It is cleared here, or it would run
        // in some later frame where the model expects nothing. Freed actors get a null pointer
        // instead and are not touched again.
        for (std::size_t i = 0; i < actors.size(); ++i) {
            if (model[i].gone)
                actors[i] = nullptr;  // freed at the end of the frame
            else
                actors[i]->duringUpdate = {};
        }
        EXPECT_EQ(log, expected);
        EXPECT_EQ(world.CalleeCount(Component::Call::Update), callees);
        EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), callees);
    }

    World world{Quiet()};
    unsigned rng;
    std::vector<GameObject*> parents;
    std::vector<ChurnActor*> actors;
    std::vector<ModelActor> model;
    std::array<bool, kParents> parentActive{true, true, true, true};
    std::vector<std::pair<int, char>> log;
};

TEST(FramePassTest, ComponentsThatComeAndGoAreCalledAsThePlainPassWould) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Churn churn(seed);
        // Up to 150 frames for each of six seeds. HasFailure covers the whole test, so after the
        // first mismatch the remaining frames and seeds are skipped, and the traces name the frame
        // where the two first parted.
        for (int frame = 0; frame < 150 && !::testing::Test::HasFailure(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            churn.Frame();
        }
    }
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
    // Switched off before the first frame, so it must neither be called nor be counted as a
    // callee.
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
    // Now late, second and off are all callable, hence three callees. The first has reached 62
    // calls after these two frames.
    off->SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(second->late, 2);
    EXPECT_EQ(off->late, 2);
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 3u);
    EXPECT_EQ(world.CalleeCount(Component::Call::Update), 0u);

    // Pooled objects leave the lists while they wait and come back when taken out.
    for (OnlyLate* l : {late, second, off})
        l->gameObject()->SetActive(false);
    // Checked before any step: the counts drop as soon as the objects go inactive, not at the next
    // pass.
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 0u);
    world.Step();
    EXPECT_EQ(late->late, 62);
    late->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(late->late, 63);
    // Only the first object was taken out again; the other two still rest.
    EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 1u);
}

// Counts its Update and LateUpdate; each one may run another component's base hooks (which
// have nothing to do and tell the world to stop calling that one).
struct Relay : Component {
    int updates = 0, lates = 0;
    // Must be set before either relay flag is turned on. It may stay null while both are false, as
    // it does for the relay named after.
    Component* other = nullptr;
    bool relayUpdate = false, relayLate = false;
    void Update() override {
        ++updates;
        if (relayUpdate)
            other->Update();
    }
    void LateUpdate() override {
        ++lates;
        if (relayLate)
            other->LateUpdate();
    }
};

TEST(FramePassCostTest, OnlyTheComponentWhoseBaseHookRanLeavesThatPass) {
    // The relay's base calls happen in the middle of the world's own pass, so the world has to
    // drop the component the hook ran on, not the one whose turn it is.
    struct Case {
        const char* name;
        bool relayUpdate, relayLate;  // the relay runs the idle one's base hooks from its own
        bool between;                 // the test runs them between frames too
    };
    const Case cases[] = {
        {"base Update run from an Update", true, false, false},
        {"base LateUpdate run from a LateUpdate", false, true, false},
        {"both, from both", true, true, false},
        {"base hooks run between frames", false, false, true},
        {"all of them", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(Quiet());
        auto* idle = world.CreateGameObject("idle")->AddComponent<Idle>();
        auto* relay = world.CreateGameObject("relay")->AddComponent<Relay>();
        // Comes directly behind the relay, so it would miss calls if removing the idle one shifted
        // or skipped a place in the pass.
        auto* after = world.CreateGameObject("after")->AddComponent<Relay>();
        relay->other = idle;
        relay->relayUpdate = c.relayUpdate;
        relay->relayLate = c.relayLate;
        // Four rounds, so base hooks also run on a component that has already left the pass. On
        // the first round, the calls between frames come before the idle one has ever been
        // stepped.
        for (int frame = 0; frame < 4; ++frame) {
            if (c.between) {
                idle->Update();
                idle->LateUpdate();
            }
            world.Step();
        }
        EXPECT_EQ(relay->updates, 4);
        EXPECT_EQ(relay->lates, 4);
        EXPECT_EQ(after->updates, 4);
        EXPECT_EQ(after->lates, 4);
        // The relay and the one after it remain; the idle one is never among them, whichever way
        // its base hooks were run.
        EXPECT_EQ(world.CalleeCount(Component::Call::Update), 2u);
        EXPECT_EQ(world.CalleeCount(Component::Call::LateUpdate), 2u);
    }
}

}  // namespace
