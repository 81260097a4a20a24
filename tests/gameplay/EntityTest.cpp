/*
 * Checks the health rules of Entity and its lookup up the parent chain. Small subclasses record
 * each call of the protected hooks, so a test can drive the public methods and then compare health
 * with the counts. MakeEntity builds its entity on an inactive object, because waking is the
 * moment at which the health set so far turns into the maximum. The lookup test builds a chain of
 * three objects for each case and compares Entity::InParent both with a named entity and with the
 * general component lookup.
 */
#include "gameplay/level/Entity.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/WorldTest.h"

namespace {

// The start value of maxAtInit is one the maximum cannot take, since SetMaxHealth clamps at 0, so
// a missed OnInit shows up as -1.
class CountingEntity : public Entity {
public:
    int inits = 0, hits = 0, breaks = 0;
    float maxAtInit = -1;

protected:
    void OnInit() override {
        ++inits;
        maxAtInit = MaxHealth();
    }
    void OnHit() override { ++hits; }
    void OnBreak() override { ++breaks; }
};

class PlainPart : public platform::Component {};
class OtherPart : public platform::Component {};
// Sits two levels below Entity, so a lookup that recognised direct subclasses alone would miss it.
class DeeperEntity : public CountingEntity {};

class EntityTest : public brelka::test::WorldTest {
protected:
    // An entity whose editor health is set before it wakes, as a document does.
    CountingEntity* MakeEntity(float editorHealth) {
        platform::GameObject* go = Make("Entity");
        // The object must be asleep before the component is added; on an active one the entity
        // would wake at once with its default health of 10.
        go->SetActive(false);
        auto* e = go->AddComponent<CountingEntity>();
        e->SetMaxHealth(1000);  // stands in for the field write, which the clamp would refuse
        e->SetHealth(editorHealth);
        // Waking copies the current health into the maximum, so the 1000 set above is gone: with
        // editorHealth 25 both values are 25 afterwards.
        go->SetActive(true);
        return e;
    }
};

TEST_F(EntityTest, TheEditorHealthBecomesTheMaximumBeforeOnInit) {
    CountingEntity* e = MakeEntity(25);
    EXPECT_EQ(e->inits, 1);
    EXPECT_FLOAT_EQ(e->maxAtInit, 25);
    EXPECT_FLOAT_EQ(e->Health(), 25);
    e->SetHealth(10);
    // 10 of a maximum of 25 gives 0.4; had the 1000 survived waking, this would be 0.01.
    EXPECT_FLOAT_EQ(e->NormalizeHealth(), 0.4f);
}

TEST_F(EntityTest, AnEntityWithoutEditorHealthStartsAtTen) {
    auto* e = Make()->AddComponent<CountingEntity>();
    EXPECT_FLOAT_EQ(e->Health(), 10);
    EXPECT_FLOAT_EQ(e->MaxHealth(), 10);
}

// OnHit and OnBreak exclude each other: a hit that leaves health calls the first, the one that
// reaches 0 calls the second. In the healing case 10 - 4 = 6, then 6 + 20 = 26 is clamped to 10,
// and both count as hits.
TEST_F(EntityTest, HitsCallOnHitUntilTheBreakingHitAndAreIgnoredAfterIt) {
    struct Case {
        float start;
        std::vector<float> attacks;
        float health;
        int hits, breaks;
    };
    const Case cases[] = {
        {3, {5}, 0, 0, 1},         // overkill clamps to 0 and breaks once
        {3, {5, 5}, 0, 0, 1},      // a broken entity ignores later hits
        {10, {4, 4}, 2, 2, 0},     // hits that leave health
        {10, {4, -20}, 10, 2, 0},  // a negative attack heals up to the maximum
        {10, {10}, 0, 0, 1},       // exactly to 0
        {0, {1}, 0, 0, 0},         // already broken: nothing at all
    };
    for (const Case& c : cases) {
        // A new entity for each case, so the counters start from 0.
        CountingEntity* e = MakeEntity(c.start);
        for (float a : c.attacks)
            e->Hit(a);
        EXPECT_FLOAT_EQ(e->Health(), c.health) << "start " << c.start;
        EXPECT_EQ(e->hits, c.hits) << "start " << c.start;
        EXPECT_EQ(e->breaks, c.breaks) << "start " << c.start;
        EXPECT_EQ(e->IsBreak(), c.health <= 0);
    }
}

TEST_F(EntityTest, HealthAndMaximumStayInRange) {
    CountingEntity* e = MakeEntity(20);
    e->SetHealth(50);
    EXPECT_FLOAT_EQ(e->Health(), 20);
    e->SetHealth(-5);
    EXPECT_FLOAT_EQ(e->Health(), 0);
    // The reset goes back to the maximum taken on waking, 20, whatever the health was before.
    e->ResetHealth();
    EXPECT_FLOAT_EQ(e->Health(), 20);

    // A negative maximum is stored as 0, which NormalizeHealth must catch before dividing by it.
    e->SetMaxHealth(-3);
    EXPECT_FLOAT_EQ(e->MaxHealth(), 0);
    EXPECT_FLOAT_EQ(e->Health(), 20) << "writing the maximum leaves health alone";
    EXPECT_FLOAT_EQ(e->NormalizeHealth(), 0) << "a zero maximum normalises to 0";
}

}  // namespace

namespace {

// Entity::InParent against GetComponentInParent<Entity>, on a chain of three objects (struck,
// parent, grandparent) dressed differently per case; each case also names the one expected.
TEST_F(EntityTest, TheEntityInParentIsTheOneTheComponentLookupFinds) {
    struct Case {
        const char* name;
        // A case that expects no entity leaves expected untouched, and it then keeps the null set
        // by the loop.
        std::function<void(platform::GameObject* level[3], Entity*& expected)> dress;
    };
    const Case cases[] = {
        {"nothing but plain parts",
         [](platform::GameObject* l[3], Entity*&) {
             for (int i = 0; i < 3; ++i) {
                 l[i]->AddComponent<PlainPart>();
                 l[i]->AddComponent<OtherPart>();
             }
         }},
        {"on the struck object, after plain parts",
         [](platform::GameObject* l[3], Entity*& e) {
             l[0]->AddComponent<PlainPart>();
             l[0]->AddComponent<OtherPart>();
             e = l[0]->AddComponent<CountingEntity>();
             // A second entity higher up, which must lose to the nearer one on the struck object.
             l[1]->AddComponent<DeeperEntity>();
         }},
        {"on the parent",
         [](platform::GameObject* l[3], Entity*& e) {
             l[0]->AddComponent<PlainPart>();
             l[1]->AddComponent<OtherPart>();
             e = l[1]->AddComponent<DeeperEntity>();
         }},
        {"on the grandparent, inactive",
         [](platform::GameObject* l[3], Entity*& e) {
             l[0]->AddComponent<OtherPart>();
             l[1]->AddComponent<PlainPart>();
             e = l[2]->AddComponent<CountingEntity>();
             // An inactive object still counts in the lookup.
             l[2]->SetActive(false);
         }},
        {"two on one object: the first",
         [](platform::GameObject* l[3], Entity*& e) {
             e = l[1]->AddComponent<DeeperEntity>();
             l[1]->AddComponent<CountingEntity>();
         }},
        {"the first one going: the next",
         [this](platform::GameObject* l[3], Entity*& e) {
             // No frame runs between this Destroy and the lookups, so the entity is still waiting
             // to be removed when it has to be passed over.
             world().Destroy(l[0]->AddComponent<CountingEntity>());
             l[0]->AddComponent<PlainPart>();
             e = l[0]->AddComponent<DeeperEntity>();
         }},
        {"the only one going: the parent's",
         [this](platform::GameObject* l[3], Entity*& e) {
             world().Destroy(l[0]->AddComponent<DeeperEntity>());
             e = l[1]->AddComponent<CountingEntity>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* level[3] = {Make("Struck"), Make("Parent"), Make("Grandparent")};
        level[0]->transform()->SetParent(level[1]->transform());
        level[1]->transform()->SetParent(level[2]->transform());
        Entity* expected = nullptr;
        c.dress(level, expected);
        // Asked twice: the second time every class's answer is already known.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(Entity::InParent(*level[0]), expected);
            EXPECT_EQ(Entity::InParent(*level[0]), level[0]->GetComponentInParent<Entity>());
            // Starting at the top of the chain, entities on the two objects below must not be
            // found: the walk goes upwards only.
            EXPECT_EQ(Entity::InParent(*level[2]), level[2]->GetComponentInParent<Entity>());
        }
        world().Destroy(level[2]);
        // Destroy takes effect later, so a frame is run to clear the chain before the next case
        // builds its own.
        Frames(1);
    }
}

}  // namespace
