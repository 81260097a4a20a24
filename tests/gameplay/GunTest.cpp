/*
 * Runs the shipped character and its guns against dummies and pooled enemies in a small physics
 * world. The targeting tests place colliders, step two frames so that the physics knows them, and
 * compare GunSystem::Search with the transform they expect. The firing tests either call Fire by
 * hand or let the character think every frame, and then read the result from the shared bullet
 * pool and from the dummies' counters. The pool tests also need a level object with an
 * EnemyManager and a Core, which is woken only once its prefab is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/PoolManager.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/guns/AimIndicator.h"
#include "gameplay/guns/Bullet.h"
#include "gameplay/guns/Gun.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/physics/Physics.h"
#include "save/GameSaver.h"

namespace brelka::test {
namespace {

using platform::Handle;
using platform::Vector3;

class GunTest : public GameplayFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests use character, guns and
    // the current gun without checking them again.
    void SetUp() override {
        Floor();
        character = SpawnCharacter();
        ASSERT_TRUE(character);
        guns = character->GunSystem();
        ASSERT_TRUE(guns);
        ASSERT_TRUE(guns->GetGun());
    }
    // The lookup is not checked for null, so call this after SetUp, when the guns have registered
    // their pool.
    Bullet::BulletPool& Pool() { return *Utility::PoolManager::TryGetPool<Handle<Bullet>>(Gun::kBulletPool); }
    // Read from the current gun on each call, so the value can change after an upgrade.
    float Range() const { return guns->GetGun()->attackRange; }

    Character* character = nullptr;
    GunSystem* guns = nullptr;
};

TEST_F(GunTest, TheCharacterCarriesTheShippedGunsInUpgradeOrderWithOnlyTheCurrentOneShown) {
    // Fatal, because the loop below indexes three guns.
    ASSERT_EQ(guns->GunInstances().size(), 3u);
    EXPECT_EQ(guns->GetGun(), guns->GunInstances()[0].Get());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(guns->GunInstances()[i]->gameObject()->activeSelf(), i == 0);
    EXPECT_EQ(guns->GetGun()->transform()->parent()->gameObject()->name(), "GunPoint");
}

// Distance decides among the enemies that can be seen. In the last case the one at 4 m is behind
// the wall, and of the others (4, 0, -4) at about 5.7 m beats (-6, 0, -1) at about 6.1 m and the
// one at 6.5 m, hence index 2.
TEST_F(GunTest, TheNearestEnemyInSightIsTheTarget) {
    struct Case {
        const char* what;
        std::vector<Vector3> enemies;
        bool wall;   // a wall across +z at 2 m
        int target;  // index into enemies, -1 for none
    };
    const float r = 7;  // inside the first gun's 8 m
    const Case cases[] = {
        {"the nearer of two", {{0, 0, 5}, {3, 0, 0}}, false, 1},
        {"nothing beyond the range", {{0, 0, r + 3}}, false, -1},
        {"behind a wall", {{0, 0, 5}}, true, -1},
        {"the nearer behind a wall, the farther in sight", {{0, 0, 4}, {-6, 0, -1}}, true, 1},
        {"behind another enemy the front one", {{0, 0, 6}, {0, 0, 3}}, false, 1},
        {"the nearest in sight, whatever the order found",
         {{-6, 0, -1}, {0, 0, 4}, {4, 0, -4}, {0, 0, -6.5f}},
         true,
         2},
    };
    for (const Case& c : cases) {
        std::vector<Dummy*> made;
        for (Vector3 at : c.enemies)
            made.push_back(Enemy(at));
        // Spans x -3 to 3 and z 1.75 to 2.25 and is 3 m high, so it hides what stands straight
        // ahead on +z but nothing at the sides or behind.
        platform::GameObject* wall = c.wall ? Box("Wall", {0, 1.5f, 2}, {6, 3, 0.5f}, "Default") : nullptr;
        Frames(2);  // the physics world takes the new colliders on its next step
        platform::Transform* found = guns->Search();
        platform::Transform* expected =
            c.target < 0 ? nullptr : made[static_cast<std::size_t>(c.target)]->transform();
        EXPECT_EQ(found, expected) << c.what;
        // Removed at once rather than at the end of a frame, so no enemy of this case can be a
        // target in the next.
        for (Dummy* d : made)
            world().DestroyImmediate(d->gameObject());
        if (wall)
            world().DestroyImmediate(wall);
    }
}

// In a level the enemies come from the waves' pool, which the search reads before it asks the
// physics for anything else on the target layers: both kinds obey the same rules.
TEST_F(GunTest, PooledEnemiesAndOtherTargetsAreWeighedByTheSameRules) {
    platform::GameObject* level = Make("Level");
    // The manager makes its pool on waking, so the prefab has to be in place before the level is
    // activated.
    level->SetActive(false);
    auto* waves = level->AddComponent<EnemyManager>();
    platform::LoadError error;
    waves->source.prefab = platform::Prefab::Load(world(), "prefabs/Enemy.prefab.json", &error);
    ASSERT_TRUE(waves->source.prefab) << error.ToString();
    level->AddComponent<Core>();
    level->SetActive(true);
    ASSERT_TRUE(Core::Instance() && waves->pool);

    struct Target {
        Vector3 at;
        bool pooled;
        bool dying = false;  // a pooled one with its collider off, as while it dies
    };
    struct Case {
        const char* what;
        std::vector<Target> targets;
        bool wall;   // a wall across +z at 2 m
        int target;  // index into targets, -1 for none
    };
    // The pooled enemy 0.2 m past the range is still found, so reach is measured to the body and
    // not to the position. In the last case the enemies at 3 m and 4 m are behind the wall, which
    // leaves the one at 5 m to the side.
    const Case cases[] = {
        {"the nearer pooled one", {{{0, 0, 5}, true}, {{3, 0, 0}, true}}, false, 1},
        {"a pooled one behind a wall is skipped", {{{0, 0, 4}, true}, {{4, 0, -4}, true}}, true, 1},
        {"another target nearer than the pooled ones", {{{0, 0, -5}, true}, {{-3, 0, 0}, false}}, false, 1},
        {"a pooled one nearer than another target", {{{0, 0, -6}, false}, {{2, 0, 2}, true}}, false, 1},
        {"another target in front of a pooled one", {{{0, 0, 6}, true}, {{0, 0, 3}, false}}, false, 1},
        {"nothing in range", {{{0, 0, 10}, true}, {{-9.5f, 0, 0}, false}}, false, -1},
        {"another target beside a dying pooled one",
         {{{0, 0, 3}, true, true}, {{0, 0, -5}, false}},
         false,
         1},
        {"a pooled one past the range whose body reaches into it",
         {{{0, 0, Range() + 0.2f}, true}},
         false,
         0},
        {"only pooled ones, the nearest in sight",
         {{{5, 0, 0}, true}, {{0, 0, 4}, true}, {{0, 0, 3}, true}},
         true,
         0},
    };
    // The leading colons are needed: inside the fixture, plain Enemy names the helper that makes a
    // dummy. The enemies taken from the pool are kept here and used again by later cases; the last
    // case is the first to want a third one.
    std::vector<::Enemy*> pooled;
    for (const Case& c : cases) {
        std::vector<platform::Transform*> made;
        std::vector<Dummy*> others;
        // Counts the pooled enemies used by this case; the pool is asked for another only when
        // this runs past those already held.
        std::size_t next = 0;
        for (const Target& t : c.targets) {
            if (t.pooled) {
                ::Enemy* e = next < pooled.size() ? pooled[next] : pooled.emplace_back(waves->pool->Get());
                ++next;
                ASSERT_TRUE(e);
                e->OnSpawn(t.at);
                e->transform()->SetPosition(t.at);  // no navigation mesh here to place it
                // Set for every target and not just for a dying one, since the enemy may have had
                // its collider turned off by an earlier case.
                e->collider()->SetEnabled(!t.dying);
                made.push_back(e->transform());
            } else {
                others.push_back(Enemy(t.at));
                made.push_back(others.back()->transform());
            }
        }
        platform::GameObject* wall = c.wall ? Box("Wall", {0, 1.5f, 2}, {6, 3, 0.5f}, "Default") : nullptr;
        Frames(2);
        // made holds both kinds in the order of the targets, so the case's index fits it directly.
        platform::Transform* expected = c.target < 0 ? nullptr : made[static_cast<std::size_t>(c.target)];
        EXPECT_EQ(guns->Search(), expected) << c.what;
        // They are moved and not recycled, so they stay active in the pool; at about 57 m they are
        // far beyond the range.
        for (::Enemy* e : pooled)
            e->transform()->SetPosition({40, 0, 40});  // out of every case's way
        for (Dummy* d : others)
            world().DestroyImmediate(d->gameObject());
        if (wall)
            world().DestroyImmediate(wall);
    }
}

// The search keeps what it learnt of the pool's enemies from one frame to the next and reads
// again only where they stand: any other change made since must still decide the next search.
TEST_F(GunTest, WhatChangesInThePoolBetweenTwoSearchesDecidesTheSecond) {
    platform::GameObject* level = Make("Level");
    // Kept asleep until the prefab is set, as the pool is made on waking.
    level->SetActive(false);
    auto* waves = level->AddComponent<EnemyManager>();
    platform::LoadError error;
    waves->source.prefab = platform::Prefab::Load(world(), "prefabs/Enemy.prefab.json", &error);
    ASSERT_TRUE(waves->source.prefab) << error.ToString();
    level->AddComponent<Core>();
    level->SetActive(true);
    ASSERT_TRUE(Core::Instance() && waves->pool);
    Utility::Pool<::Enemy*>& pool = *waves->pool;

    using Change = std::function<void(std::vector<::Enemy*>&)>;
    struct Case {
        const char* what;
        std::vector<Vector3> at;  // pooled enemies, in the pool's order
        Change before;            // made before the first search (none: nothing)
        Change change;            // made between the two searches
        bool wall;                // the change raises a wall across +z at 2 m
        int first, second;        // the targets found, as indices into at (-1: none)
    };
    auto collider = [](::Enemy* e) { return e->collider(); };
    const int enemyLayer = world().layers().NameToLayer("Enemy");
    ASSERT_GE(enemyLayer, 0);
    // Most cases put one enemy at 3 m and one at 5 m, so the first is the target until the change
    // takes it out or brings a nearer one in. Cases that start with the first enemy disqualified
    // run the other way, from index 1 to index 0.
    const Case cases[] = {
        {"the target walks out of range",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [](auto& e) {
             e[0]->transform()->SetPosition({0, 0, 30});
         },
         false,
         0,
         1},
        {"another walks nearer",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [](auto& e) {
             // Now 2 m away, which beats the 3 m of the current target.
             e[1]->transform()->SetPosition({-2, 0, 0});
         },
         false,
         0,
         1},
        {"the target's collider is turned off",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [&](auto& e) { collider(e[0])->SetEnabled(false); },
         false,
         0,
         1},
        {"a nearer one's collider is turned on",
         {{0, 0, 3}, {5, 0, 0}},
         [&](auto& e) { collider(e[0])->SetEnabled(false); },
         [&](auto& e) { collider(e[0])->SetEnabled(true); },
         false,
         1,
         0},
        {"the target's object is deactivated",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [](auto& e) { e[0]->gameObject()->SetActive(false); },
         false,
         0,
         1},
        {"the target leaves the target layers",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [](auto& e) { e[0]->gameObject()->SetLayer(0); },
         false,
         0,
         1},
        {"a nearer one joins them",
         {{0, 0, 3}, {5, 0, 0}},
         [](auto& e) { e[0]->gameObject()->SetLayer(0); },
         [&](auto& e) { e[0]->gameObject()->SetLayer(enemyLayer); },
         false,
         1,
         0},
        {"the target's collider becomes a trigger",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [&](auto& e) { collider(e[0])->SetIsTrigger(true); },
         false,
         0,
         1},
        {"the target goes back to the pool but stays: found as any other target",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [&](auto& e) { pool.Recycle(e[0]); },
         false,
         0,
         0},
        {"of two at the same distance the first in the pool wins, also once it is listed last",
         {{0, 0, 4}, {4, 0, 0}},
         {},
         [&](auto& e) {
             // Both stand 4 m away, so only the order in the pool decides. Taking this enemy out
             // and adding it again puts it behind the other, and the answer moves from index 0 to
             // index 1.
             pool.Recycle(e[0]);
             pool.Clear(e[0]);
             pool.Add(e[0], true);
         },
         false,
         0,
         1},
        {"a wall is raised before the target", {{0, 0, 3}, {5, 0, 0}}, {}, {}, true, 0, 1},
        {"the target's collider is destroyed (last: that enemy has none from now on)",
         {{0, 0, 3}, {5, 0, 0}},
         {},
         [&](auto& e) { world().Destroy(collider(e[0])); },
         false,
         0,
         1},
    };
    // Each case searches, makes its change and searches again. The first result is checked too,
    // because the second proves nothing unless the search had settled on the expected target
    // beforehand.
    for (const Case& c : cases) {
        std::vector<::Enemy*> made;
        for (Vector3 at : c.at) {
            ::Enemy* e = pool.Get();
            ASSERT_TRUE(e);
            e->OnSpawn(at);
            e->transform()->SetPosition(at);  // no navigation mesh here to place it
            made.push_back(e);
        }
        if (c.before)
            c.before(made);
        Frames(2);  // the physics world takes the colliders and layers on its next step
        auto expected = [&](int i) {
            return i < 0 ? nullptr : made[static_cast<std::size_t>(i)]->transform();
        };
        // From the very centre, so that equal offsets are equal distances.
        auto search = [&] {
            platform::Transform* t = character->transform();
            // The character may have shifted during the frames, which would break the tie in the
            // equal-distance case; its height is kept as it is.
            t->SetPosition({0, t->position().y, 0});
            return guns->Search();
        };
        EXPECT_EQ(search(), expected(c.first)) << c.what << ": before the change";
        if (c.change)
            c.change(made);
        platform::GameObject* wall = c.wall ? Box("Wall", {0, 1.5f, 2}, {6, 3, 0.5f}, "Default") : nullptr;
        // Lets the physics take in the change or the new wall, and lets a collider passed to
        // Destroy really go.
        Frames(2);
        EXPECT_EQ(search(), expected(c.second)) << c.what;
        // Out of the next case's way, as whole pooled enemies again.
        for (::Enemy* e : made) {
            // Undoes whatever the case changed before the enemy goes back, since the next case
            // gets its enemies from the same pool.
            e->gameObject()->SetActive(true);
            e->gameObject()->SetLayer(enemyLayer);
            // Null for the enemy whose collider the last case destroyed.
            if (platform::Collider* col = e->collider()) {
                col->SetEnabled(true);
                col->SetIsTrigger(false);
            }
            e->transform()->SetPosition({40, 0, 40});
            pool.Recycle(e);
        }
        if (wall)
            world().DestroyImmediate(wall);
    }
}

TEST_F(GunTest, ShotsLeaveOnTheIntervalOnlyWhileTheCharacterFacesItsTarget) {
    // With 1000 health it outlasts all the shots of the test, so the character keeps a target
    // throughout.
    Enemy({0, 0, -5}, 1000);  // straight behind
    Frames(1);
    int facingFrame = -1;
    // The limit of 120 frames turns a gun that never fires into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 120 && Shots() == 0; ++i) {
        Frames(1);
        const Vector3 toward = platform::Normalized(Vector3(0, 0, -1));
        // A dot product above 0.99 means within about 8 degrees of the target; only the first such
        // frame is kept.
        if (facingFrame < 0 && platform::Dot(character->transform()->forward(), toward) > 0.99f)
            facingFrame = i;
    }
    // Also fails if the character never came to face the enemy, as the value is then still -1.
    ASSERT_GT(facingFrame, 3) << "the turn takes several frames";
    EXPECT_EQ(Shots(), 1) << "the first shot leaves once facing";
    Seconds(2);
    const float interval = guns->GetGun()->attackInterval;
    // One shot of slack covers where the interval falls against the frames. With an interval of
    // 0.5 s, two seconds give 4 more shots, so a total of 4 or 5 passes.
    EXPECT_GE(Shots(), 1 + static_cast<int>(2 / interval) - 1);
    EXPECT_LE(Shots(), 1 + static_cast<int>(2 / interval));
}

TEST_F(GunTest, BulletsHitAndDamageTheFirstEntityAndGoBackToThePool) {
    Dummy* enemy = Enemy({0, 0, 6}, 10);
    Frames(1);
    for (int i = 0; i < 120 && enemy->hits == 0; ++i)
        Frames(1);
    ASSERT_EQ(enemy->hits, 1);
    // Checked in the frame of the hit itself: the bullet has to be back by then, not after its
    // lifetime.
    EXPECT_EQ(Pool().ActiveCount(), 0) << "the bullet is back";
    ASSERT_EQ(Pool().SleepCount(), 1);
    EXPECT_FLOAT_EQ(enemy->Health(), 10 - Pool().SleepList()[0]->attack);
    EXPECT_FALSE(Pool().SleepList()[0]->gameObject()->activeSelf());
    Seconds(1.1);
    EXPECT_EQ(Pool().AllCount(), 1) << "later shots reuse it";
    // The hit that breaks an entity does not call OnHit, so three counted hits also mean that the
    // dummy's 10 health outlasted them.
    EXPECT_GE(enemy->hits, 3);
}

TEST_F(GunTest, ABulletThatHitsNothingReturnsAfterItsLifeAndIsReused) {
    Gun* gun = guns->GetGun();
    // Fired by hand, since without an enemy the character has no target to shoot at.
    gun->Fire();
    ASSERT_EQ(Pool().ActiveCount(), 1);
    Bullet* bullet = Pool().ActiveList()[0].Get();
    bullet->transform()->SetPosition({0, 50, 0});  // out over nothing
    // Looks 0.1 s before the end of the bullet's life and then 0.1 s after it, so frame rounding
    // cannot decide the result.
    Seconds(gun->recycle - 0.1);
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(Pool().SleepCount(), 1);
    gun->Fire();
    // The same object must come out again, and the total below stays at 1 because nothing new was
    // made.
    EXPECT_EQ(Pool().ActiveList()[0].Get(), bullet);
    EXPECT_EQ(Pool().AllCount(), 1);
}

TEST_F(GunTest, UpgradesStopAtTheLastGunAndTheIndexIsClampedIntoTheRecord) {
    guns->Upgrade();
    guns->Upgrade();
    // Two upgrades already reach the third and last gun; this one has nowhere to go and must leave
    // it in place.
    guns->Upgrade();
    EXPECT_EQ(guns->GetGun(), guns->GunInstances()[2].Get());
    EXPECT_TRUE(guns->GetGun()->gameObject()->activeSelf());
    EXPECT_FALSE(guns->GunInstances()[0]->gameObject()->activeSelf());
    // With three guns the valid indices are 0 to 2, so 7 becomes 2 and, further down, -1 becomes
    // 0. The saved record has to hold the clamped value, not the one passed in.
    guns->SetGunIndex(7);
    EXPECT_EQ(guns->GunIndex(), 2);
    EXPECT_EQ(GameSaver::Instance().Record().gun.gunIndex, 2);
    guns->SetGunIndex(-1);
    EXPECT_EQ(GameSaver::Instance().Record().gun.gunIndex, 0);
}

TEST_F(GunTest, BulletsAreMadeByTheLastGunCreatedAndKeepTheirAttackAcrossUpgrades) {
    // The gun in hand is the first one, yet the bullet it fires must carry the values of this last
    // one.
    Gun* last = guns->GunInstances().back().Get();
    guns->GetGun()->Fire();
    Bullet* bullet = Pool().ActiveList()[0].Get();
    EXPECT_FLOAT_EQ(bullet->attack, last->bulletAttack)
        << "every gun registers the shared pool; the last one wins";
    EXPECT_FLOAT_EQ(bullet->speed, last->bulletSpeed);
    const float attack = bullet->attack;
    // Handed back so that the next Fire gets this same bullet; a newly made one would take the
    // raised attack.
    bullet->Recycle();
    last->bulletAttack = attack + 5;  // a later change to a gun does not reach bullets already made
    guns->Upgrade();
    guns->GetGun()->Fire();
    // Fatal, because the check after it means something only for the bullet made before the
    // change.
    ASSERT_EQ(Pool().ActiveList()[0].Get(), bullet);
    EXPECT_FLOAT_EQ(bullet->attack, attack);
}

TEST_F(GunTest, TheAimRingShowsTheRangeAndTheMarkerFollowsTheTarget) {
    auto* aim = character->gameObject()->GetComponent<AimIndicator>();
    ASSERT_TRUE(aim);
    platform::GameObject* ring = aim->ring.Get();
    platform::GameObject* marker = aim->marker.Get();
    ASSERT_TRUE(ring && marker);
    Frames(2);
    EXPECT_TRUE(ring->activeSelf());
    // The scale is a diameter: a range of 8 m gives 16.
    EXPECT_FLOAT_EQ(ring->transform()->lossyScale().x, 2 * Range());
    EXPECT_FALSE(marker->activeSelf()) << "no target";

    // Enough health to survive the shots it draws while the marker is checked.
    Dummy* enemy = Enemy({4, 0, 0}, 1000);
    Frames(2);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR(marker->transform()->position().x, 4, 1e-4f);
    world().DestroyImmediate(enemy->gameObject());
    // The marker is hidden by the indicator's own update, so frames have to pass after the enemy
    // is gone.
    Frames(2);
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
}  // namespace brelka::test
