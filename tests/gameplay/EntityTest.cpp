#include "gameplay/level/Entity.h"

#include <gtest/gtest.h>

#include "support/WorldTest.h"

namespace {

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

class EntityTest : public brelka::test::WorldTest {
protected:
    // An entity whose editor health is set before it wakes, as a document does.
    CountingEntity* MakeEntity(float editorHealth) {
        platform::GameObject* go = Make("Entity");
        go->SetActive(false);
        auto* e = go->AddComponent<CountingEntity>();
        e->SetMaxHealth(1000);  // stands in for the field write, which the clamp would refuse
        e->SetHealth(editorHealth);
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
    EXPECT_FLOAT_EQ(e->NormalizeHealth(), 0.4f);
}

TEST_F(EntityTest, AnEntityWithoutEditorHealthStartsAtTen) {
    auto* e = Make()->AddComponent<CountingEntity>();
    EXPECT_FLOAT_EQ(e->Health(), 10);
    EXPECT_FLOAT_EQ(e->MaxHealth(), 10);
}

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
    e->ResetHealth();
    EXPECT_FLOAT_EQ(e->Health(), 20);

    e->SetMaxHealth(-3);
    EXPECT_FLOAT_EQ(e->MaxHealth(), 0);
    EXPECT_FLOAT_EQ(e->Health(), 20) << "writing the maximum leaves health alone";
    EXPECT_FLOAT_EQ(e->NormalizeHealth(), 0) << "a zero maximum normalises to 0";
}

}  // namespace
