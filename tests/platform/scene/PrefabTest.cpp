// Instances of prefabs and copies of live objects: independent of each other, references
// pointing inside each copy, creation calls only once everything is set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Template.h"

namespace brelka::test {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PrefabTest : public SceneTest {
protected:
    std::shared_ptr<Prefab> Load(const std::string& path) {
        LoadError e;
        auto p = Prefab::Load(world(), path, &e);
        EXPECT_NE(p, nullptr) << e.ToString();
        return p;
    }
};

TEST_F(PrefabTest, InstancesAreIndependentAndTheirReferencesPointInsideEachInstance) {
    auto prefab = Load("prefabs/Enemy.prefab.json");
    GameObject* a = Instantiate(world(), *prefab);
    GameObject* b = Instantiate(world(), *prefab, Vector3(5, 0, 0), Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Enemy(Clone)");
    EXPECT_EQ(b->transform()->position(), Vector3(5, 0, 0));
    EXPECT_NEAR(b->transform()->eulerAngles().y, 90.0f, 1e-3f);

    auto* sa = a->GetComponent<Spawner>();
    auto* sb = b->GetComponent<Spawner>();
    ASSERT_NE(sa, nullptr);
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sa->home.Get(), a->GetComponent<Mover>());
    EXPECT_EQ(sb->home.Get(), b->GetComponent<Mover>());
    EXPECT_EQ(sa->target.Get(), a->transform()->Find("Eye")->gameObject());
    EXPECT_EQ(sb->target.Get(), b->transform()->Find("Eye")->gameObject());
    EXPECT_EQ(sa->follow.Get(), a->GetComponent<Mover>()) << "an object id for a Mover field takes its Mover";

    sa->delays.push_back(99);
    sa->count = 40;
    a->GetComponent<Mover>()->speed = 100;
    EXPECT_EQ(sb->delays, (std::vector<float>{1, 2}));
    EXPECT_EQ(sb->count, 2);
    EXPECT_FLOAT_EQ(b->GetComponent<Mover>()->speed, 3);

    world().DestroyImmediate(a);
    EXPECT_TRUE(sb->home) << "destroying one instance leaves the other whole";
    EXPECT_TRUE(sb->target);
}

TEST_F(PrefabTest, AnActiveInstanceWakesBeforeInstantiateReturnsWithItsFieldsAlreadySet) {
    auto prefab = Load("prefabs/Enemy.prefab.json");
    GameObject* go = Instantiate(world(), *prefab);
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<Spawner>();
    EXPECT_TRUE(s->awoken);
    EXPECT_EQ(s->countAtAwake, 2);
    EXPECT_TRUE(s->targetAtAwake);
    EXPECT_THAT(lifecycle(), ElementsAre("Awake Enemy(Clone)", "OnEnable Enemy(Clone)"));
    Frames(1);
    EXPECT_THAT(lifecycle(),
                ElementsAre("Awake Enemy(Clone)", "OnEnable Enemy(Clone)", "Start Enemy(Clone)"));
}

TEST_F(PrefabTest, AnInstanceUnderAnInactiveParentWakesWhenTheParentIsActivated) {
    auto prefab = Load("prefabs/Enemy.prefab.json");
    GameObject* holder = Make("Holder");
    holder->SetActive(false);
    GameObject* go = Instantiate(world(), *prefab, holder->transform());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->parent(), holder->transform());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(go->GetComponent<Spawner>()->awoken);
    EXPECT_THAT(lifecycle(), ::testing::IsEmpty());
    holder->SetActive(true);
    EXPECT_TRUE(go->GetComponent<Spawner>()->awoken);
    EXPECT_THAT(lifecycle(), ElementsAre("Awake Enemy(Clone)", "OnEnable Enemy(Clone)"));
}

TEST_F(PrefabTest, PrefabsNestAndAnInactiveNestedInstanceStaysAsleep) {
    auto prefab = Load("prefabs/Squad.prefab.json");
    GameObject* squad = Instantiate(world(), *prefab);
    ASSERT_NE(squad, nullptr);
    GameObject* first = squad->transform()->Find("First")->gameObject();
    GameObject* second = squad->transform()->Find("Second")->gameObject();
    EXPECT_EQ(squad->GetComponent<Spawner>()->target.Get(), first);
    EXPECT_EQ(first->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_FALSE(second->activeSelf());
    // Ids stay inside each document: both enemies point at their own eye.
    EXPECT_EQ(first->GetComponent<Spawner>()->target.Get(), first->transform()->Find("Eye")->gameObject());
    EXPECT_EQ(second->GetComponent<Spawner>()->target.Get(), second->transform()->Find("Eye")->gameObject());
    EXPECT_THAT(lifecycle(), ElementsAre("Awake First", "OnEnable First"));
    // The root's creation call already sees its active nested instance, not the sleeping one.
    EXPECT_EQ(squad->GetComponent<Spawner>()->activeChildSpawnersAtAwake, 1u);
}

TEST_F(PrefabTest, ABadPrefabMakesNothingAndLogsOneError) {
    auto prefab = Prefab::FromText(
        R"({"root": {"name": "Broken", "components": [{"type": "Mover"}],
                     "children": [{"name": "Arm", "components": [{"type": "Mover", "fields": {"speed": "x"}}]}]}})",
        "prefabs/Broken.prefab.json");
    ASSERT_NE(prefab, nullptr);
    LoadError error;
    EXPECT_EQ(Instantiate(world(), *prefab, nullptr, &error), nullptr);
    EXPECT_EQ(error.file, "prefabs/Broken.prefab.json");
    EXPECT_EQ(error.object, "Broken/Arm");
    EXPECT_EQ(error.field, "Mover.speed");
    EXPECT_EQ(world().ActiveScene()->rootCount(), 0);
    EXPECT_THAT(lifecycle(), ::testing::IsEmpty()) << "nothing woke, so nothing is told it dies";
    int errors = 0;
    for (auto& e : console().entries())
        errors += e.type == LogType::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(PrefabTest, AChildEntryRefusedWhileTheDocumentIsReadMakesNothing) {
    // The child's entry is refused before any object is built.
    auto prefab = Prefab::FromText(
        R"({"root": {"name": "Loop", "children": [{"p2efab": "prefabs/Loop.prefab.json"}]}})",
        "prefabs/Odd.prefab.json");
    ASSERT_NE(prefab, nullptr);
    LoadError error;
    EXPECT_EQ(Instantiate(world(), *prefab, nullptr, &error), nullptr);
    EXPECT_EQ(error.file, "prefabs/Odd.prefab.json");
    EXPECT_FALSE(error.ToString().empty());
    EXPECT_EQ(world().ActiveScene()->rootCount(), 0);
}

TEST_F(PrefabTest, APrefabDocumentWithoutARootIsRefusedWhenLoaded) {
    LoadError error;
    EXPECT_EQ(Prefab::FromText(R"({"objects": []})", "prefabs/X.prefab.json", &error), nullptr);
    EXPECT_EQ(error.field, "objects");
    EXPECT_EQ(Prefab::FromText(R"({})", "prefabs/X.prefab.json", &error), nullptr);
    EXPECT_EQ(error.field, "root");
    EXPECT_EQ(Prefab::Load(world(), "prefabs/Missing.prefab.json", &error), nullptr);
    EXPECT_EQ(error.file, "prefabs/Missing.prefab.json");
}

TEST_F(PrefabTest, ACopyOfALiveObjectTakesItsCurrentValuesAndPointsInsideItself) {
    auto prefab = Load("prefabs/Enemy.prefab.json");
    GameObject* original = Instantiate(world(), *prefab);
    GameObject* outside = Make("Outside");
    auto* s = original->GetComponent<Spawner>();
    s->count = 42;
    s->delays = {7, 8};
    s->waves.resize(2);
    s->waves[0].leader = original->transform()->Find("Eye")->gameObject();
    s->waves[1].leader = outside;
    original->transform()->Find("Eye")->gameObject()->SetTag("Eye");
    ClearLifecycle();

    GameObject* copy = Instantiate(*original, Vector3(0, 0, 9), IdentityRotation());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Enemy(Clone)(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(0, 0, 9));
    auto* c = copy->GetComponent<Spawner>();
    GameObject* copyEye = copy->transform()->Find("Eye")->gameObject();
    EXPECT_EQ(c->count, 42);
    EXPECT_EQ(c->delays, (std::vector<float>{7, 8}));
    EXPECT_EQ(copyEye->tag(), "Eye");
    EXPECT_EQ(copyEye->transform()->localPosition(), Vector3(0, 1.5f, 0));
    EXPECT_EQ(c->target.Get(), copyEye);
    EXPECT_EQ(c->home.Get(), copy->GetComponent<Mover>());
    ASSERT_EQ(c->waves.size(), 2u);
    EXPECT_EQ(c->waves[0].leader.Get(), copyEye) << "a reference inside the copy points at the copy";
    EXPECT_EQ(c->waves[1].leader.Get(), outside) << "a reference outside keeps its target";
    EXPECT_EQ(c->enemy, s->enemy);
    EXPECT_TRUE(c->awoken);
    EXPECT_EQ(c->countAtAwake, 42);
    EXPECT_THAT(lifecycle(), ElementsAre("Awake Enemy(Clone)(Clone)", "OnEnable Enemy(Clone)(Clone)"));

    c->delays.push_back(1);
    EXPECT_EQ(s->delays, (std::vector<float>{7, 8}));
}

class Unregistered : public Component {};

TEST_F(PrefabTest, ACopyLeavesOutComponentsOfUnregisteredTypesWithAnError) {
    GameObject* original = Make("Thing");
    original->AddComponent<Unregistered>();
    original->AddComponent<Mover>()->speed = 5;
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    ASSERT_NE(copy->GetComponent<Mover>(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<Mover>()->speed, 5);
    EXPECT_TRUE(console().Contains("Unregistered", LogType::Error));
}

TEST_F(PrefabTest, ATemplateMakesCopiesOfAPrefabOrOfASceneObject) {
    Scene* scene = scenes().LoadScene("Fields");
    ASSERT_NE(scene, nullptr);
    Spawner* s = world().FindObjectOfType<Spawner>();
    ASSERT_NE(s, nullptr);
    Mover* fromPrefab = Instantiate(s->model);
    ASSERT_NE(fromPrefab, nullptr);
    EXPECT_FLOAT_EQ(fromPrefab->speed, 3);

    Template<Mover> fromObject;
    fromObject.object = s->home;
    Mover* copy = Instantiate(fromObject);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, s->home.Get());
    EXPECT_FLOAT_EQ(copy->speed, 2) << "the copy of the second Mover is the second Mover";
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(Instantiate(Template<Mover>{}), nullptr);
}

}  // namespace
}  // namespace brelka::test
