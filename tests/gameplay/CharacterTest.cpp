/*
 * Drives a spawned character with simulated stick input and checks its walking, pushing, death,
 * coins and health bar. The fixture lays a floor, spawns the character and lets it settle; each
 * test then presses or releases the stick, runs a number of frames and reads the result from the
 * live components. Expected speeds follow from 60 frames a second, an acceleration of 25 m/s² and
 * a top speed of 8 m/s, so a change to any of these shifts the frame counts.
 */
#include <gtest/gtest.h>

#include "data/GameConsts.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/character/CoinManager.h"
#include "gameplay/character/HealthBar.h"
#include "gameplay/guns/Gun.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/Instantiate.h"
#include "save/GameSaver.h"

namespace brelka::test {
namespace {

using platform::Vector2;
using platform::Vector3;

class CharacterTest : public GameplayFixture {
protected:
    // The floor comes first so that the character has something to settle on. A failed ASSERT here
    // makes googletest skip the test body, which is why the tests use character and move
    // unchecked.
    void SetUp() override {
        Floor();
        character = SpawnCharacter();
        ASSERT_TRUE(character);
        move = character->movement.Get();
        ASSERT_TRUE(move);
        Frames(30);  // settle on the floor
    }
    // Reads the body's real velocity, not the speed the movement reports, and drops the vertical
    // part so that falling does not count.
    float GroundSpeed() const {
        Vector3 v = move->Body()->velocity();
        return platform::Magnitude(Vector3(v.x, 0, v.z));
    }
    Character* character = nullptr;
    RigidbodyMovement* move = nullptr;
};

TEST_F(CharacterTest, SmallAndFullStickDeflectionsBothAccelerateToTopSpeedAtTheSameRate) {
    for (float pixels : {2.0f, 30.0f}) {
        Press({pixels, 0});  // the second of these frames already accelerates
        // One accelerating frame from Press and these five make 6 × 25/60 = 2.5 m/s.
        Frames(5);
        EXPECT_NEAR(move->Speed(), 2.5f, 1e-3f) << pixels << " px: 25 m/s² for 0.1 s";
        Frames(30);
        EXPECT_FLOAT_EQ(move->Speed(), 8) << pixels << " px";
        Release();
        // The character must be at rest again before the next deflection, or its 2.5 m/s check
        // would start from a leftover speed.
        Frames(40);
    }
}

TEST_F(CharacterTest, TheStickWalksTheCharacterAtTopSpeedAlongItsDirection) {
    Press({0, 30});  // screen up is world forward (+z)
    // Top speed takes about 20 frames to reach, so the second measured after these 60 holds no
    // acceleration.
    Frames(60);
    const Vector3 before = character->transform()->position();
    Frames(60);
    const Vector3 travelled = character->transform()->position() - before;
    EXPECT_NEAR(travelled.z, 8, 0.8f)
        << "one second at top speed; travelled " << platform::ToString(travelled);
    EXPECT_NEAR(travelled.x, 0, 0.2f);
    EXPECT_NEAR(GroundSpeed(), 8, 0.8f);
    EXPECT_GT(platform::Dot(character->transform()->forward(), Vector3(0, 0, 1)), 0.99f)
        << "turns toward the direction of travel";
}

TEST_F(CharacterTest, WithoutInputTheCharacterStopsFromTopSpeedInAThirdOfASecond) {
    Press({30, 0});
    Frames(40);
    ASSERT_FLOAT_EQ(move->Speed(), 8);
    Release();  // this frame decelerates already
    // A third of a second is 20 frames. With the one frame of Release, the checks fall after 19
    // and 21 frames, on either side of the stop.
    Frames(18);
    EXPECT_GT(move->Speed(), 0) << "0.3 s";
    Frames(2);
    EXPECT_FLOAT_EQ(move->Speed(), 0) << "0.333 s";
}

TEST_F(CharacterTest, AnOffsetInsideTheDeadZoneStopsTheCharacterAndKeepsItsRotation) {
    const platform::Quaternion facing = character->transform()->rotation();
    // This offset is about 0.7 pixels long; the 2 pixels used in the first test are already enough
    // to walk.
    Press({0.5f, 0.5f});
    Frames(10);
    EXPECT_EQ(move->Weight(), 0);
    EXPECT_EQ(move->Speed(), 0);
    EXPECT_EQ(character->transform()->rotation(), facing);
}

TEST_F(CharacterTest, NormalizedSpeedIsTheShareOfTopSpeed) {
    Press({30, 0});
    // The speed is still climbing here, near half of 8 m/s, so the bounds below rule out a share
    // stuck at 0 or 1.
    Frames(8);  // 10 frames of 25/60
    EXPECT_NEAR(move->NormalizeSpeed(), move->Speed() / 8, 1e-6f);
    EXPECT_GT(move->NormalizeSpeed(), 0.3f);
    EXPECT_LT(move->NormalizeSpeed(), 1);
}

TEST_F(CharacterTest, WalkingIntoAnObstacleWithNoEnemyInRangePushesItWithTheGunPutAway) {
    std::string error;
    auto prefab = platform::AssetLoaders::Of(world()).Load<platform::Prefab>(
        world(), "prefabs/Obstacle.prefab.json", error);
    ASSERT_TRUE(prefab) << error;
    platform::GameObject* obstacle =
        platform::Instantiate(world(), *prefab, Vector3(0, 0, 2), platform::IdentityRotation());
    ASSERT_TRUE(obstacle);
    platform::Animator* animator = character->anim->animator.Get();
    Gun* gun = character->GunSystem()->GetGun();
    const float startZ = obstacle->transform()->position().z;
    Press({0, 30});
    Frames(60);
    EXPECT_TRUE(animator->GetBool("Push"));
    EXPECT_FALSE(gun->gameObject()->activeSelf()) << "the gun is hidden while pushing";
    EXPECT_GT(obstacle->transform()->position().z, startZ + 0.2f) << "the body pushes the obstacle";

    // The stick is still held, so the push can only end because of the new target, not because the
    // walking stopped.
    Enemy(character->transform()->position() + Vector3(-5, 0, 0), 1000);
    Frames(3);
    EXPECT_FALSE(animator->GetBool("Push")) << "a target in range ends the push";
    EXPECT_TRUE(gun->gameObject()->activeSelf());
}

TEST_F(CharacterTest, TheBreakingHitTakesTheCharacterOutOfTheEnemiesSightAndStopsItsPlay) {
    character->Hit(character->MaxHealth());
    EXPECT_EQ(character->gameObject()->layer(), 0);
    EXPECT_FALSE(character->gameObject()->GetComponent<platform::Collider>()->enabled());
    // This offset is far outside the dead zone, so a weight of 0 comes from the lost health and
    // not from the input.
    Press({30, 0});
    Frames(10);
    EXPECT_EQ(move->Weight(), 0) << "Think does nothing once health is 0";
}

TEST_F(CharacterTest, CoinsOfTheLevelGoThroughTheRecord) {
    // The pointer leads into the record's own bag, so coins->count shows what the level's coin
    // manager writes there.
    ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
    ASSERT_TRUE(coins);
    coins->count = 30;
    CoinManager level;
    EXPECT_EQ(level.AllCoin(), 30);
    level.Add(15);
    EXPECT_EQ(coins->count, 45);
    EXPECT_EQ(level.AllCoin(), 45);
    // The record holds 45 and refuses to give 50, while the level's own balance goes from 15 to
    // -35.
    level.Reduce(50);
    EXPECT_EQ(coins->count, 45) << "the record refuses what it does not hold";
    EXPECT_EQ(level.SenceCoin(), -35) << "the level's balance drops in every case";
    level.SetAllCoin(-4);
    // AllCoin() now gives the level's balance of -35, neither the -4 passed in nor the 45 of the
    // record.
    EXPECT_EQ(level.AllCoin(), -35);
}

TEST_F(CharacterTest, TheHealthBarEasesToANewValueInAFifthOfASecond) {
    HealthBar* bar = character->gameObject()->GetComponentInChildren<HealthBar>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->Material());
    EXPECT_FLOAT_EQ(bar->Material()->GetFloat("_Value"), 1);
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(bar->Material()->GetFloat("_TargetValue"), 0.5f);
    // The easing lasts 12 frames, so 6 frames land inside it and the 10 further ones end after it.
    Frames(6);
    const float midway = bar->Material()->GetFloat("_Value");
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 1);
    Frames(10);
    EXPECT_FLOAT_EQ(bar->Material()->GetFloat("_Value"), 0.5f);
    const auto* shared = bar->gameObject()->GetComponent<platform::Renderer>()->sharedMaterial().get();
    EXPECT_EQ(shared, bar->Material().get()) << "the bar draws with its own copy";
}

}  // namespace
}  // namespace brelka::test
