// The melee of an enemy: reach, cool-down, the blow, and the clip-event relay.
#include "gameplay/enemy/AttackBehaviour.h"

#include <gtest/gtest.h>

#include "gameplay/LevelTest.h"
#include "gameplay/enemy/AnimationCallback.h"
#include "gameplay/level/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"

namespace brelka::test {
namespace {

using platform::Vector3;

class Dummy : public Entity {};

class AttackBehaviourTest : public WorldTest {
protected:
    void SetUp() override {
        attacker = Make("Attacker")->AddComponent<AttackBehaviour>();
        attacker->mask = 1 << 8;
        attacker->attackPoint = Vector3(0, 0, 1);
    }
    // An entity whose sphere collider (radius 0.25) is on the given layer.
    Dummy* Target(Vector3 at, int layer = 8) {
        platform::GameObject* go = Make("Target");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<platform::SphereCollider>()->SetRadius(0.25f);
        auto* d = go->AddComponent<Dummy>();
        d->SetHealth(10);
        return d;
    }
    AttackBehaviour* attacker = nullptr;
};

TEST_F(AttackBehaviourTest, TheSearchReachesPartOfTheRadiusAndWidensForASecondAfterEachCycle) {
    Target(Vector3(0, 0, 2.0f));     // its surface 0.75 from the attack point: beyond 0.7, within 0.8
    Target(Vector3(0, 0, 1.2f), 3);  // on a layer outside the mask
    Frames(1);
    EXPECT_FALSE(attacker->Search());

    EXPECT_TRUE(attacker->PrepareAttack());
    EXPECT_TRUE(attacker->Attacking());
    EXPECT_FALSE(attacker->PrepareAttack()) << "no second cycle during the cool-down";
    Seconds(2.05);
    EXPECT_FALSE(attacker->Attacking());
    EXPECT_NEAR(attacker->searchRate, 0.8f, 1e-5f);
    EXPECT_TRUE(attacker->Search()) << "the widened sphere reaches the target";
    Seconds(1.05);
    EXPECT_NEAR(attacker->searchRate, 0.7f, 1e-5f);
    EXPECT_FALSE(attacker->Search());

    EXPECT_TRUE(attacker->PrepareAttack()) << "a later cycle runs as the first";
    Seconds(2.05);
    EXPECT_FALSE(attacker->Attacking());
    EXPECT_NEAR(attacker->searchRate, 0.8f, 1e-5f);
    attacker->ResetAttack();  // a second widening within the second: each is narrowed once
    EXPECT_NEAR(attacker->searchRate, 0.9f, 1e-5f);
    Seconds(1.05);
    EXPECT_NEAR(attacker->searchRate, 0.7f, 1e-5f);
}

TEST_F(AttackBehaviourTest, ABlowHitsTheFirstEntityInTheFullRadiusOrNobody) {
    EXPECT_FALSE(attacker->Attack()) << "nothing in reach";
    platform::GameObject* wall = Make("NoEntity");
    wall->SetLayer(8);
    wall->transform()->SetPosition(Vector3(0, 0, 1.5f));
    wall->AddComponent<platform::SphereCollider>()->SetRadius(0.1f);
    Frames(1);
    EXPECT_FALSE(attacker->Attack()) << "a collider without an entity takes no blow";
    world().DestroyImmediate(wall);

    Dummy* a = Target(Vector3(0, 0, 1.6f));
    Dummy* b = Target(Vector3(0.3f, 0, 0.8f));
    Frames(1);
    EXPECT_TRUE(attacker->Attack());
    EXPECT_FLOAT_EQ(a->Health() + b->Health(), 15) << "one blow hits one entity";
}

TEST_F(AttackBehaviourTest, TheNearestSearchPicksTheTargetClosestToTheAttacker) {
    Target(Vector3(0, 0, 1.8f));
    Dummy* near = Target(Vector3(0, 0, 0.6f));
    Frames(1);
    EXPECT_EQ(attacker->Search(2, 1 << 8), near->transform());
    EXPECT_EQ(attacker->Search(2, 1 << 4), nullptr);
}

TEST(AnimationCallbackTest, TheFirstRegistrationOfANameWinsAndUnknownNamesDoNothing) {
    AnimationCallback callback;
    int a = 0, b = 0;
    callback.Add("OnAttack", [&a] { ++a; });
    callback.Add("OnAttack", [&b] { ++b; });
    callback.CallBack("OnAttack");
    callback.CallBack("OnStep");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace brelka::test
