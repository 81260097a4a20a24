// The melee of an enemy: reach, cool-down, the blow, and the clip-event relay.
#include "gameplay/enemy/AttackBehaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/LevelTest.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/AnimationCallback.h"
#include "gameplay/level/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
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

// The reach search given a ball around the character's body answers exactly as the physics
// query does, all round the character and across the edge of reach, for characters and
// attackers turned, scaled or moved since the last physics step, and while something else
// stands on the character's layer.
TEST_F(AttackBehaviourTest, TheSearchGivenTheCharactersBallAnswersAsThePhysicsQuery) {
    struct Case {
        const char* name;
        float characterScale = 1;
        float characterTurn = 0;   // degrees about y, after the last step
        Vector3 characterMove{0};  // moved by its transform after the last step
        float attackerScale = 1;   // with the attack point far ahead
        float attackerHeight = 0;  // with the attack point at the attacker's own position
        bool otherBody = false;    // a box on the character's layer beside the attackers' ring
        bool secondSolid = false;  // a solid child collider on the character
        bool ballExpected = true;
    };
    const Case cases[] = {
        {"as built"},
        {"a scaled character", 1.5f},
        {"turned since the step", 1, 90},
        {"moved since the step", 1, 0, {2.5f, 0, 0}},
        {"a scaled attacker", 1, 0, {}, 2.5f},
        {"attackers just above the character's head", 1, 0, {}, 1, 2.3f},
        {"another body on the layer", 1, 0, {}, 1, 0, true, false, false},
        {"a second solid collider", 1, 0, {}, 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* hero = Make("Character");
        hero->SetLayer(8);
        hero->transform()->SetLocalScale(Vector3(c.characterScale));
        hero->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
        auto* capsule = hero->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter(Vector3(0, 1, 0));
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2);
        if (c.secondSolid) {
            platform::GameObject* part = Make("Part");
            part->transform()->SetParent(hero->transform(), false);
            part->transform()->SetLocalPosition(Vector3(0, 0.5f, 2));
            part->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.5f));
        }
        auto* character = hero->AddComponent<Character>();
        if (c.otherBody) {
            platform::GameObject* box = Make("Box");
            box->SetLayer(8);
            box->transform()->SetPosition(Vector3(0, 0.5f, 3));
            box->AddComponent<platform::BoxCollider>()->SetSize(Vector3(1));
        }
        std::vector<AttackBehaviour*> attackers;
        for (int heading = 0; heading < 360; heading += 45)
            for (float d = 0.5f; d < 5.0f; d += 0.125f) {
                platform::GameObject* go = Make("Enemy");
                const float a = glm::radians(static_cast<float>(heading));
                go->transform()->SetPosition(Vector3(d * std::sin(a), c.attackerHeight, d * std::cos(a)));
                go->transform()->SetEulerAngles(Vector3(0, static_cast<float>(heading + 180), 0));
                go->transform()->SetLocalScale(Vector3(c.attackerScale));
                auto* at = go->AddComponent<AttackBehaviour>();
                at->mask = 1 << 8;
                at->attackPoint = c.attackerHeight > 0  ? Vector3(0)
                                  : c.attackerScale > 1 ? Vector3(0, 0.3f, 1.5f)
                                                        : Vector3(0, 0.9f, 0.6f);
                at->searchRate = 0.7f;
                attackers.push_back(at);
            }
        Frames(1);
        hero->transform()->SetEulerAngles(Vector3(0, c.characterTurn, 0));
        hero->transform()->Translate(c.characterMove);

        BodyBall ball;
        ASSERT_EQ(character->SoleBodyOn(1 << 8, ball), c.ballExpected);
        EXPECT_FALSE(character->SoleBodyOn(1 << 9, ball)) << "its body is not on that layer";
        int reached = 0, missed = 0;
        for (AttackBehaviour* at : attackers) {
            const bool queried = at->Search();
            (queried ? reached : missed)++;
            if (c.ballExpected) {
                EXPECT_EQ(at->Search(ball), queried)
                    << "at " << at->transform()->position().x << ", " << at->transform()->position().z;
            }
        }
        EXPECT_GT(reached, 0);
        EXPECT_GT(missed, 0);
        world().DestroyImmediate(hero);  // with its part
        if (platform::GameObject* box = world().Find("Box"))
            world().DestroyImmediate(box);
        for (AttackBehaviour* at : attackers)
            world().DestroyImmediate(at->gameObject());
        Frames(1);
    }
}

// A ball for other layers is no ball for the search: it asks the physics.
TEST_F(AttackBehaviourTest, ASearchGivenABallOfOtherLayersAsksThePhysics) {
    Target(Vector3(0, 0, 1.5f));
    Frames(1);
    ASSERT_TRUE(attacker->Search());
    EXPECT_TRUE(attacker->Search(BodyBall{1 << 9, Vector3(100, 0, 0), 1}));
    EXPECT_FALSE(attacker->Search(BodyBall{1 << 8, Vector3(100, 0, 0), 1})) << "far from the ball given";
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
