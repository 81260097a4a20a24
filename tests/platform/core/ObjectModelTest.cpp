// Scene objects: hierarchy, transforms, finds, scenes and the persistent scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Handle.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

// Compares each axis on its own, so a failure names the axis that is off while the message shows
// both whole vectors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << ToString(a) << " vs " << ToString(b);
    EXPECT_NEAR(a.y, b.y, eps) << ToString(a) << " vs " << ToString(b);
    EXPECT_NEAR(a.z, b.z, eps) << ToString(a) << " vs " << ToString(b);
}

struct Marker : Component {
    int value = 0;
};
// Adds nothing to Marker; it exists so that lookups by the base type have a derived component to
// find.
struct Special : Marker {};

using ObjectModelTest = brelka::test::WorldTest;

TEST_F(ObjectModelTest, WorldPoseComposesThroughParents) {
    GameObject* p = Make("p");
    GameObject* c = Make("c");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    c->transform()->SetParent(p->transform(), false);
    c->transform()->SetLocalPosition({0, 0, 1});
    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and
    // moved by 10 to (12, 0, 0).
    ExpectNear(c->transform()->position(), {12, 0, 0});
    // A direction keeps length 1 whatever the parent's scale.
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    // The way back undoes the steps in reverse: subtract 10, turn back, halve.
    ExpectNear(p->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

// World values are kept between changes: each change below must reach the grandchild, whose
// world point was read (and kept) just before it.
TEST_F(ObjectModelTest, AKeptWorldPoseFollowsEveryChangeAboveIt) {
    GameObject* top = Make("top");
    GameObject* mid = Make("mid");
    GameObject* leaf = Make("leaf");
    GameObject* other = Make("other");
    mid->transform()->SetParent(top->transform(), false);
    leaf->transform()->SetParent(mid->transform(), false);
    leaf->transform()->SetLocalPosition({0, 0, 1});
    other->transform()->SetPosition({0, 5, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        Vector3 leafAt;
    };
    // The steps build on each other, so their order matters. Moving the middle to the world origin
    // leaves it at local (0, 0, -10) under the turned top. Under the other parent, which is not
    // turned, that gives z = -10 plus 3 * 2 for the scaled leaf, so -4.
    const std::vector<Step> steps = {
        {"the top moves",
         [&] {
             top->transform()->SetPosition({10, 0, 0});
         },
         {10, 0, 1}},
        {"the top turns", [&] { top->transform()->SetLocalRotation(Euler(0, 90, 0)); }, {11, 0, 0}},
        {"the middle scales",
         [&] {
             mid->transform()->SetLocalScale({3, 3, 3});
         },
         {13, 0, 0}},
        {"the middle moves in the world",
         [&] {
             mid->transform()->SetPosition({0, 0, 0});
         },
         {3, 0, 0}},
        {"the leaf moves itself",
         [&] {
             leaf->transform()->SetLocalPosition({0, 0, 2});
         },
         {6, 0, 0}},
        {"the middle goes under another parent",
         [&] { mid->transform()->SetParent(other->transform(), false); },
         {0, 5, -4}},
        {"the new parent moves",
         [&] {
             other->transform()->SetPosition({1, 5, 0});
         },
         {1, 5, -4}},
        {"the middle leaves its parent", [&] { mid->transform()->SetParent(nullptr, false); }, {0, 0, -4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (void)leaf->transform()->position();  // read, and so kept, before the change
        step.change();
        ExpectNear(leaf->transform()->position(), step.leafAt);
        // The leaf's own origin must land on its position, which asks for the same point through
        // the full transform as well.
        ExpectNear(leaf->transform()->TransformPoint({0, 0, 0}), step.leafAt);
    }
}

TEST_F(ObjectModelTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    GameObject* p = Make("p");
    GameObject* c = Make("c");
    p->transform()->SetPosition({5, 1, 0});
    p->transform()->SetRotation(Euler(0, 45, 0));
    c->transform()->SetPosition({1, 2, 3});
    // Without the second argument the world pose is kept, so the local values are recomputed
    // against the moved and turned parent. Leaving the parent again must undo that too.
    c->transform()->SetParent(p->transform());
    ExpectNear(c->transform()->position(), {1, 2, 3});
    c->transform()->SetParent(nullptr);
    ExpectNear(c->transform()->position(), {1, 2, 3});
    // The parent's side of the link has to be cleared as well as the child's.
    EXPECT_EQ(p->transform()->childCount(), 0);
}

TEST_F(ObjectModelTest, ReparentingIntoItsOwnSubtreeIsRefused) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    b->transform()->SetParent(a->transform());
    // The move would close a loop in which a is its own ancestor. It returns false and leaves the
    // hierarchy as it was.
    EXPECT_FALSE(a->transform()->SetParent(b->transform()));
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(ObjectModelTest, ChildrenKeepTheirOrderAndPathsFindThem) {
    GameObject* root = Make("root");
    for (const char* n : {"x", "y", "z"})
        Make(n)->transform()->SetParent(root->transform());
    GameObject* deep = Make("deep");
    // Child 1 is y, since children keep the order they were added in.
    deep->transform()->SetParent(root->transform()->GetChild(1));
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "x");
    EXPECT_EQ(root->transform()->GetChild(2)->gameObject()->name(), "z");
    EXPECT_EQ(root->transform()->Find("y/deep"), deep->transform());
    EXPECT_EQ(root->transform()->Find("deep"), nullptr) << "only direct children by name";
    // A world path starts with the name of the root object, while a transform's path starts below
    // itself.
    EXPECT_EQ(world().Find("root/y/deep"), deep);
    // An index past the last child gives null.
    EXPECT_EQ(root->transform()->GetChild(5), nullptr);
}

TEST_F(ObjectModelTest, ComponentsAreFoundByTypeIncludingDerivedOnes) {
    GameObject* a = Make("a");
    Special* s = a->AddComponent<Special>();
    // Asked for by the base type, yet the very Special object is returned, and it is counted once.
    EXPECT_EQ(a->GetComponent<Marker>(), s);
    EXPECT_EQ(a->GetComponents<Marker>().size(), 1u);
    GameObject* child = Make("child");
    child->transform()->SetParent(a->transform());
    // The child has no Special of its own, so the search goes on to its parent.
    EXPECT_EQ(child->GetComponentInParent<Special>(), s);
    Marker* m = child->AddComponent<Marker>();
    // The object's own components count along with the children's: s and m.
    EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 2u);
    child->SetActive(false);
    // Only the inactive child's component drops out. Passing true brings it back.
    EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true), s);
    (void)m;
}

// Kinds for the lookup churn below: a base, a type derived from it, and unrelated ones (one of
// them as big as a Marker, so it may be made where a freed Marker was).
struct Other : Component {};
struct Lookalike : Component {
    int value = 0;
};

// The first matching component that is not being destroyed, found the plain way.
template <class T>
T* PlainFirst(const GameObject* go) {
    // Goes through the components in the order they were added. The cast also accepts derived
    // types, and nothing is kept between calls, so the result can serve as the yardstick for
    // GetComponent.
    for (const auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyPending())
            return t;
    return nullptr;
}

TEST_F(ObjectModelTest, ALookupWhoseAnswerWasDestroyedFindsTheNextOne) {
    GameObject* go = Make();
    Marker* first = go->AddComponent<Marker>();
    Marker* second = go->AddComponent<Marker>();
    // Asked once before the destroy, so that an answer kept from this lookup would be the one
    // about to go stale.
    ASSERT_EQ(go->GetComponent<Marker>(), first);
    world().Destroy(first);
    EXPECT_EQ(go->GetComponent<Marker>(), second) << "a pending destroy is passed over";
    // The pending component is freed at the end of this frame. Until then its pointer is still
    // valid, and afterwards a kept answer would point at freed memory.
    Frames(1);
    // The freed one's memory is likely reused here, by an object of another type.
    go->AddComponent<Lookalike>();
    // Added behind second, so it must not be returned while second lives. It becomes the answer
    // once second has been destroyed.
    go->AddComponent<Marker>();
    EXPECT_EQ(go->GetComponent<Marker>(), second);
    world().Destroy(second);
    Frames(1);
    go->AddComponent<Lookalike>();
    Marker* third = go->AddComponent<Marker>();
    // By now the Marker added in the middle of the test is the first one left. No pointer to it
    // was saved, so the plain search names it.
    EXPECT_EQ(go->GetComponent<Marker>(), PlainFirst<Marker>(go));
    EXPECT_NE(go->GetComponent<Marker>(), third) << "the Marker added before it comes first";
}

TEST_F(ObjectModelTest, RepeatedLookupsAnswerAsThePlainSearchWhileComponentsComeAndGo) {
    // Lookups of several types in turn, on objects whose components are added, destroyed
    // (pending, then freed at the frame's end) and whose objects are destroyed with them.
    std::uint64_t state = 11;
    // Returns a number below bound, which must not be zero. The start value is fixed, so every run
    // makes the same sequence, and the result comes from the upper 31 bits, which are better mixed
    // than the lower ones.
    auto next = [&](std::uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33) % bound;
    };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i)
        objects.push_back(Make("o" + std::to_string(i)));
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        GameObject* go = objects[next(static_cast<std::uint32_t>(objects.size()))];
        // Six of the ten outcomes can change something and four do nothing, so lookups also repeat
        // over unchanged objects, where a kept answer can be used.
        switch (next(10)) {
            case 0:
                go->AddComponent<Marker>();
                break;
            case 1:
                go->AddComponent<Special>();
                break;
            case 2:
                go->AddComponent<Other>();
                break;
            case 3:
                // Slot 0 is never picked. With four components next(3) gives 0 to 2, which means
                // slots 1 to 3. The chosen one may already be waiting to be freed.
                if (go->components().size() > 1)
                    world().Destroy(
                        go->components()[1 + next(static_cast<std::uint32_t>(go->components().size() - 1))]
                            .get());
                break;
            case 4:
                Frames(1);
                break;
            case 5:
                // One time in eight here, so about once in eighty steps. The old pointer leaves
                // the list before the lookups below, which would otherwise use a freed object, and
                // a new object keeps the number at three.
                if (next(8) == 0) {
                    world().Destroy(go);
                    Frames(1);
                    std::erase(objects, go);
                    objects.push_back(Make("again"));
                }
                break;
            default:
                break;
        }
        // Each object is asked for one type most of the time, as a struck enemy is, and now
        // and then for another.
        for (GameObject* o : objects) {
            // Half of the rolls ask for another type first, so the Marker lookup below does not
            // always follow a Marker lookup on that object.
            switch (next(6)) {
                case 0:
                    ASSERT_EQ(o->GetComponent<Special>(), PlainFirst<Special>(o));
                    break;
                case 1:
                    ASSERT_EQ(o->GetComponent<Other>(), PlainFirst<Other>(o));
                    break;
                case 2:
                    ASSERT_EQ(o->GetComponent<Transform>(), o->transform());
                    break;
                default:
                    break;
            }
            // The first call may have to search and the second may reuse what it found; both must
            // agree with the plain search. ASSERT ends the test at the first difference, with the
            // step number in the trace.
            ASSERT_EQ(o->GetComponent<Marker>(), PlainFirst<Marker>(o));
            ASSERT_EQ(o->GetComponent<Marker>(), PlainFirst<Marker>(o)) << "asked again";
        }
    }
}

TEST_F(ObjectModelTest, FindsSkipInactiveObjectsUnlessAsked) {
    GameObject* a = Make("a");
    a->AddComponent<Marker>();
    a->SetActive(false);
    // The plain finds pass over an inactive object both by name and by type; the type search can
    // be told to include it.
    EXPECT_EQ(world().Find("a"), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(world().FindObjectOfType<Marker>(true), nullptr);
    a->SetActive(true);
    EXPECT_EQ(world().Find("a"), a);
}

TEST(HandleTest, AHandleToAGoneObjectNeverEqualsANewObjectInItsMemory) {
    // Raw storage with Marker's size and alignment, so two objects can be made in turn at one
    // known address instead of hoping that the allocator reuses a block.
    alignas(Marker) unsigned char memory[sizeof(Marker)];
    auto* first = new (memory) Marker;
    Handle<Marker> old(first);
    Handle<Marker> sameTarget(first);
    // Ends the object's life but leaves the storage in place. From here on the handle has no
    // target.
    first->~Marker();
    auto* second = new (memory) Marker;  // the same address, a new object
    Handle<Marker> fresh(second);
    // Confirms the setup: the addresses are equal, so the comparisons below can only differ by
    // which object the handle was made for.
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    EXPECT_TRUE(old == sameTarget);  // identity outlives the target
    EXPECT_FALSE(old == fresh);
    // Comparing with a raw pointer must also see through the reused address.
    EXPECT_FALSE(old == second);
    EXPECT_TRUE(fresh == second);
    EXPECT_FALSE(old);
    EXPECT_TRUE(Handle<Marker>() == nullptr);
    // An object made by placement new is not destroyed by leaving the scope, so it is done by
    // hand.
    second->~Marker();
}

TEST_F(ObjectModelTest, ObjectsOfAnInactiveSceneSleepUntilItIsActivated) {
    // False creates the scene without activating it.
    Scene& loading = world().CreateScene("Level", false);
    GameObject* a = world().CreateGameObject("a", &loading);
    struct Waker : Component {
        int awake = 0;
        void Awake() override { ++awake; }
    };
    Waker* w = a->AddComponent<Waker>();
    // Awake is put off while the scene is inactive, even though the object and component already
    // exist. Activation then runs it exactly once.
    EXPECT_EQ(w->awake, 0);
    EXPECT_EQ(world().Find("a"), nullptr);
    world().ActivateScene(loading);
    EXPECT_EQ(w->awake, 1);
    EXPECT_EQ(world().Find("a"), a);
}

TEST_F(ObjectModelTest, UnloadingASceneDestroysItsObjectsButNotPersistentOnes) {
    Scene& level = world().CreateScene("Level");
    GameObject* kept = world().CreateGameObject("kept", &level);
    GameObject* lost = world().CreateGameObject("lost", &level);
    GameObject* child = world().CreateGameObject("child", &level);
    child->transform()->SetParent(kept->transform());
    // Asked for on the child, but kept is its parent and so has to move too; otherwise the unload
    // would tear the hierarchy apart.
    world().DontDestroyOnLoad(child);  // moves its whole hierarchy
    // Handles are used because the raw pointer to lost is no longer usable after the unload, while
    // a handle can still be asked whether its target lives.
    Handle<GameObject> hk(kept), hl(lost), hc(child);
    EXPECT_EQ(world().SceneCount(), 2);
    world().UnloadSceneImmediate(level);
    EXPECT_EQ(world().SceneCount(), 1);
    EXPECT_TRUE(hk);
    EXPECT_TRUE(hc);
    EXPECT_FALSE(hl);
    EXPECT_EQ(world().GetSceneByName("Level"), nullptr);
    EXPECT_TRUE(kept->scene()->isPersistent());
}

TEST_F(ObjectModelTest, ParentingUnderAnotherSceneMovesTheObject) {
    Scene& other = world().CreateScene("Other");
    GameObject* p = world().CreateGameObject("p", &other);
    GameObject* c = Make("c");
    // An object has to be in the same scene as its parent, so reparenting changes the scene as
    // well.
    c->transform()->SetParent(p->transform());
    EXPECT_EQ(c->scene(), &other);
}

TEST_F(ObjectModelTest, SendMessageReachesTheRegisteredHandler) {
    struct Relay : Component {
        std::string got;
        // Awake runs while the component is being added to the active object, so the handler is
        // ready for the message sent right after.
        void Awake() override {
            RegisterMessage("OnAttack", [this](const std::string& s) { got = s; });
        }
    };
    GameObject* a = Make("a");
    Relay* r = a->AddComponent<Relay>();
    EXPECT_TRUE(a->SendMessage("OnAttack", "left"));
    EXPECT_EQ(r->got, "left");
    // With no handler for the name, the call reports false.
    EXPECT_FALSE(a->SendMessage("Nothing"));
}

TEST_F(ObjectModelTest, ClassWideStateIsPerWorld) {
    struct Counter {
        int n = 0;
    };
    // The type itself is the key, and a reference comes back, so the write is still there when the
    // state is asked for again.
    world().State<Counter>().n = 5;
    EXPECT_EQ(world().State<Counter>().n, 5);
    World other;
    EXPECT_EQ(other.State<Counter>().n, 0);
    // The most recently made world becomes the current one, yet the first keeps its own state.
    EXPECT_EQ(&World::Current(), &other);
}

// Global because the destructors that write to it run while a world is being torn down and have no
// test object to report to.
std::vector<std::string> g_stateGone;
// Each letter makes a separate type, and so a separate piece of class-wide state with its own mark
// in the log.
template <char Name>
struct Traced {
    ~Traced() { g_stateGone.push_back(std::string(1, Name)); }
};

std::vector<std::string> g_brokenRules;
// Keeps only the message. It returns normally, so the code that broke the rule carries on and the
// test can look at the result.
void RecordRule(const char*, const char* message, const char*, int) {
    g_brokenRules.emplace_back(message);
}

TEST_F(ObjectModelTest, ClassWideStateGoesNewestFirstAndIsAskedForOnTheMainThreadOnly) {
    g_stateGone.clear();
    {
        // The inner scope ends this world's life before the check. Its state was made in the order
        // a, b, c, so it goes c, b, a, with State and SharedState sharing one order.
        World other;
        other.State<Traced<'a'>>();
        other.SharedState<Traced<'b'>>();
        other.State<Traced<'c'>>();
        // Asking again must neither add a second value, which would log another a, nor make a the
        // newest.
        other.State<Traced<'a'>>();  // asked again: no new value
    }
    EXPECT_EQ(g_stateGone, (std::vector<std::string>{"c", "b", "a"}));

    struct Counter {
        int n = 0;
    };
    g_brokenRules.clear();
    SetAssertHandler(&RecordRule);
    // Joined at once, so nothing runs in parallel, and what the thread wrote can be read here
    // afterwards. Only the calling thread differs from ordinary use.
    std::thread([this] { world().SharedState<Counter>().n = 1; }).join();
    EXPECT_TRUE(g_brokenRules.empty());
    std::thread([this] { world().State<Counter>(); }).join();
    // The handler is set for the whole process, so it is put back before the expectations and does
    // not catch asserts from other tests.
    SetAssertHandler(nullptr);
    EXPECT_EQ(g_brokenRules, (std::vector<std::string>{"class-wide state asked for off the main thread"}));
    // Asking from the main thread gives the same value that the other thread wrote.
    EXPECT_EQ(world().SharedState<Counter>().n, 1);
}

TEST_F(ObjectModelTest, LayersAreClampedAndNamed) {
    GameObject* a = Make("a");
    a->SetLayer(40);
    // Layers run from 0 to 31, one for each bit of a mask, so 40 becomes 31.
    EXPECT_EQ(a->layer(), 31);
    world().layers().SetName(8, "Enemy");
    EXPECT_EQ(world().layers().NameToLayer("Enemy"), 8);
    // Enemy gives bit 8 and Default bit 0, so 256 + 1 = 257. An unknown name adds no bit.
    EXPECT_EQ(world().layers().GetMask({"Enemy", "Default", "Missing"}), (1 << 8) | 1);
}

// A search may keep what it learnt of a layer's objects while the layer's change count stands
// still: every change that can alter an object's answer must count, on each layer it touches
// (colliders count their own changes).
TEST_F(ObjectModelTest, LayerChangesCountWhatCanAlterAnObjectsAnswerOnTheLayersItTouches) {
    GameObject* a = Make("a");
    GameObject* kid = Make("kid");
    GameObject* b = Make("b");
    a->SetLayer(3);
    // Layers are set before the child is attached, so that a and kid are surely on different
    // layers and each one's count can be told apart.
    kid->SetLayer(5);
    kid->transform()->SetParent(a->transform());
    b->SetLayer(7);
    Marker* onA = a->AddComponent<Marker>();
    Marker* onB = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        uint32_t grown;  // the layers whose count must grow; the others' must not
    };
    // Later steps rely on earlier ones. The child's flag is changed while its parent is off, which
    // alters nothing, so activating a afterwards counts on layer 3 alone. Moving b counts on both
    // the layer it leaves and the one it joins. Destroying the child counts on layer 5 although it
    // is inactive.
    const std::vector<Step> steps = {
        {"a moves",
         [&] {
             a->transform()->SetPosition({1, 2, 3});
         },
         0},
        {"a's component is disabled: only colliders count that", [&] { onA->SetEnabled(false); }, 0},
        {"a is deactivated, and its child with it", [&] { a->SetActive(false); }, (1u << 3) | (1u << 5)},
        {"its child's own flag while a is off", [&] { kid->SetActive(false); }, 0},
        {"a is activated, its child stays off", [&] { a->SetActive(true); }, 1u << 3},
        {"b joins layer 3", [&] { b->SetLayer(3); }, (1u << 3) | (1u << 7)},
        {"b is put on the layer it is on", [&] { b->SetLayer(3); }, 0},
        {"b gets a component", [&] { onB = b->AddComponent<Marker>(); }, 1u << 3},
        {"which is destroyed", [&] { world().Destroy(onB); }, 1u << 3},
        {"the child is destroyed", [&] { world().Destroy(kid); }, 1u << 5},
        {"a new object", [&] { Make("c"); }, 1u << 0},
    };
    for (const Step& step : steps) {
        // All 32 layers are read before the change, so a count that moves on a layer it should not
        // is caught as well.
        std::uint64_t before[32];
        for (int layer = 0; layer < 32; ++layer)
            before[layer] = world().LayerChanges(1u << layer);
        step.change();
        // Gathers the layers whose count differs into a mask: growth on 3 and 5 gives 8 + 32 = 40.
        uint32_t grown = 0;
        for (int layer = 0; layer < 32; ++layer)
            if (world().LayerChanges(1u << layer) != before[layer])
                grown |= 1u << layer;
        EXPECT_EQ(grown, step.grown) << step.what;
    }
    // A mask of several layers gives the sum of their counts, so a search over many layers needs
    // only one number to notice a change on one of them.
    EXPECT_EQ(world().LayerChanges((1u << 3) | (1u << 5)),
              world().LayerChanges(1u << 3) + world().LayerChanges(1u << 5));
}

TEST_F(ObjectModelTest, ResourcesRefuseToLeaveTheAssetFolders) {
    // Going up out of the folders and giving an absolute path are both refused when the path is
    // resolved, before anything is read.
    EXPECT_FALSE(world().resources().Resolve("../CMakeLists.txt"));
    EXPECT_FALSE(world().resources().Resolve("/etc/passwd"));
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(world().resources().LoadBytes("Data/NOPE").has_value());
}

TEST_F(ObjectModelTest, ReadingAFolderAsAFileGivesNothing) {
    // On some systems a folder can be opened like a file and only fails when read, so a successful
    // open alone does not prove there are contents. Both readers must give an empty optional, not
    // an empty buffer or string.
    EXPECT_FALSE(ReadFileBytes(dataDir()).has_value());
    EXPECT_FALSE(ReadFileText(dataDir()).has_value());
}

}  // namespace
