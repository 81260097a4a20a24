// An enemy's life: spawn with a dissolve, chase, strike on the clip's "OnAttack", flash when
// hit, die, pay, fade, dissolve and go back to the pool.
#include "gameplay/enemy/Enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/PoolManager.h"
#include "gameplay/LevelTest.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/AnimationCallback.h"
#include "gameplay/enemy/AttackBehaviour.h"
#include "gameplay/enemy/EnemyAnimator.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace brelka::test {
namespace {

using platform::Vector3;

// Distance on the floor plane: height is dropped, so a mesh lying a little above the floor does
// not count. From (0, 0, 10) to (3, 5, 14) it gives 5, whatever the two heights are.
float Flat(Vector3 a, Vector3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Loads the arena and finds its manager, pool and character, but leaves play unstarted. Tests of
// the chase or of the attack call StartPlaying themselves; the others just let time pass.
class EnemyTest : public LevelTest {
protected:
    void SetUp() override {
        ASSERT_NE(Load("EnemyArena"), nullptr);
        // The frame comes before the look at manager->pool, which SetUp requires to be there
        // afterwards.
        Frames(1);
        manager = world().FindObjectOfType<EnemyManager>();
        character = world().FindObjectOfType<Character>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(character, nullptr);
        ASSERT_NE(manager->pool, nullptr);
    }

    // An enemy from the pool, placed as a wave places it.
    Enemy* SpawnEnemy(Vector3 at) {
        Enemy* e = manager->pool->Get();
        // An ASSERT cannot stand in a function that returns a value, so a null is recorded here
        // and handed back; a caller that goes on to use the enemy checks it again.
        EXPECT_NE(e, nullptr);
        if (e)
            e->OnSpawn(at);
        return e;
    }
    // 1 is fully dissolved and 0 is whole: the value falls after a spawn and rises after a death.
    // It is read from the enemy's death material even while another material is on show.
    float Threshold(Enemy* e) { return e->mat_Death->GetFloat("_Threshold"); }
    // Tests compare this with mat_Hit, mat_Death or DefaultMaterial(), so they check which
    // material object is on the renderer, not what it looks like.
    const platform::MaterialPtr& Shown(Enemy* e) { return e->renderer()->sharedMaterial(); }

    EnemyManager* manager = nullptr;
    Character* character = nullptr;
};

TEST_F(EnemyTest, ASpawnedEnemyDissolvesInOverOneSecondThenShowsItsOwnMaterial) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Shown(e), e->mat_Death);
    EXPECT_FLOAT_EQ(Threshold(e), 1);
    // The dissolve starts in the enemy's own colour. The two materials name that colour
    // differently: _MainColor on the death material, _BaseColor on the normal one.
    EXPECT_EQ(e->mat_Death->GetColor("_MainColor"), e->DefaultMaterial()->GetColor("_BaseColor"));
    EXPECT_TRUE(e->Agent()->isOnNavMesh());
    EXPECT_LT(Flat(e->transform()->position(), Vector3(0, 0, 10)), 0.05f);

    // The threshold goes from 1 to 0 in one second, so it is near 0.5 here. The next step ends at
    // 1.05 s, just past the end, where the normal material must be back.
    Seconds(0.5);
    EXPECT_NEAR(Threshold(e), 0.5f, 0.05f);
    Seconds(0.55);
    EXPECT_EQ(Shown(e), e->DefaultMaterial());
    EXPECT_NE(e->mat_Death, nullptr);
    // Each enemy animates a copy of the death material, never the shared asset.
    Enemy* other = SpawnEnemy(Vector3(3, 0, 10));
    EXPECT_NE(other->mat_Death, e->mat_Death);
}

TEST_F(EnemyTest, AnEnemyChasesTheCharacterAndStrikesOnlyWhenItsAttackClipFires) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    ASSERT_NE(e, nullptr);
    StartPlaying();
    const float start = Flat(e->transform()->position(), character->transform()->position());
    // The agent being switched off is the sign that the enemy has come within reach and stopped.
    ASSERT_TRUE(StepUntil([&] { return !e->Agent()->enabled(); }, 10)) << "the enemy never came within reach";
    const float reached = Flat(e->transform()->position(), character->transform()->position());
    EXPECT_LT(reached, 2.0f);
    EXPECT_GT(start, 9.0f);

    // In reach it stands still and attacks; the blow lands with the clip's event, not before.
    auto* animator = e->gameObject()->GetComponentInChildren<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(StepUntil([&] { return animator->GetBool("Attacking"); }, 1));
    EXPECT_TRUE(e->gameObject()->GetComponent<AttackBehaviour>()->Attacking());
    // The attack is already running here and health is still full, so starting an attack does no
    // damage by itself.
    EXPECT_FLOAT_EQ(character->Health(), 100);
    ASSERT_TRUE(StepUntil([&] { return character->Health() < 100; }, 2)) << "no blow from the attack clip";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Attack"));
    // One blow of the enemy's attack value: 100 - 5 = 95. A second blow from the same event would
    // show as 90.
    EXPECT_FLOAT_EQ(character->Health(), 95);
    EXPECT_LT(Flat(e->transform()->position(), character->transform()->position()), reached + 0.05f);
}

TEST_F(EnemyTest, AHitFlashesTheHitMaterialForAMomentAndAKillingHitKeepsTheDeathLook) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    // Waits out the one-second dissolve-in, so that the normal material is what the flash replaces
    // and gives back.
    Seconds(1.1);
    e->Hit(3);
    EXPECT_EQ(Shown(e), e->mat_Hit);
    Seconds(0.1);
    EXPECT_EQ(Shown(e), e->DefaultMaterial());
    // Two hits 0.03 s apart. At 0.06 s the flash still shows; at 0.11 s, which is 0.08 s after the
    // second hit, it must be over.
    e->Hit(1);
    Seconds(0.03);
    e->Hit(1);
    Seconds(0.03);
    EXPECT_EQ(Shown(e), e->mat_Hit) << "a hit within the flash keeps it";
    Seconds(0.05);
    EXPECT_EQ(Shown(e), e->DefaultMaterial()) << "a later flash ends as the first did";

    // The hits so far took 3 + 1 + 1 of 10 health. This one leaves 2, so the enemy is alive and
    // flashing when the killing hit comes.
    e->Hit(3);
    EXPECT_EQ(Shown(e), e->mat_Hit);
    e->Hit(100);  // dies within the flash
    Seconds(0.1);
    EXPECT_EQ(Shown(e), e->mat_Death) << "the flash's end must not bring the normal look back";
}

// The times run from the killing hit: fade from 0 to 1 s, dissolve from 1 to 3 s, then back to the
// pool. The steps below stop at 0.5, 2.0 and 3.05 s.
TEST_F(EnemyTest, ADeadEnemyPaysAtOnceFadesDissolvesAndReturnsToThePoolThreeSecondsLater) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    Seconds(1.1);
    const int coins = character->CoinManager().AllCoin();
    const platform::Color start = e->DefaultMaterial()->GetColor("_BaseColor");
    // The fade's end colour has to come from the asset: the enemy's own copy had its _MainColor
    // overwritten with the normal colour when it spawned.
    auto asset = platform::Material::Load(world(), "materials/EnemyDissolve.material.json");
    ASSERT_TRUE(asset) << asset.error;
    const platform::Color end = asset.material->GetColor("_MainColor");

    // A hit of exactly the remaining health kills; no excess is needed.
    e->Hit(e->Health());
    EXPECT_TRUE(e->IsBreak());
    EXPECT_EQ(character->CoinManager().AllCoin(), coins + e->worth);
    EXPECT_FALSE(e->Agent()->enabled());
    EXPECT_FALSE(e->gameObject()->GetComponent<platform::Collider>()->enabled());
    EXPECT_EQ(Shown(e), e->mat_Death);
    EXPECT_FLOAT_EQ(Threshold(e), 0);
    e->Hit(5);  // a broken enemy takes nothing more
    EXPECT_EQ(character->CoinManager().AllCoin(), coins + e->worth);

    Seconds(0.5);
    // Half way through the one-second fade each channel is the mean of the two colours.
    platform::Color mid = e->mat_Death->GetColor("_MainColor");
    EXPECT_NEAR(mid.r, (start.r + end.r) / 2, 0.05f);
    EXPECT_NEAR(mid.g, (start.g + end.g) / 2, 0.05f);
    EXPECT_FLOAT_EQ(Threshold(e), 0) << "the dissolve waits for the fade";

    Seconds(1.5);  // 1 s into the 2 s dissolve
    EXPECT_NEAR(Threshold(e), 0.5f, 0.05f);
    // A dying enemy still counts as active. The wave logic relies on this: a wave is not over
    // until its dead have gone back to the pool.
    EXPECT_EQ(manager->pool->ActiveCount(), 1);

    Seconds(1.05);
    EXPECT_EQ(manager->pool->ActiveCount(), 0);
    ASSERT_EQ(manager->pool->SleepCount(), 1);
    EXPECT_EQ(manager->pool->SleepList()[0], e);
    EXPECT_FLOAT_EQ(Threshold(e), 1);
    EXPECT_TRUE(e->gameObject()->activeInHierarchy()) << "a recycled enemy stays active, fully dissolved";

    // The pool hands it out again whole.
    Enemy* again = SpawnEnemy(Vector3(2, 0, 8));
    // The pool holds one sleeping enemy, so the same object comes back. All that death changed on
    // it, which is health, agent and collider, must be undone by the new spawn.
    EXPECT_EQ(again, e);
    EXPECT_FLOAT_EQ(e->Health(), e->MaxHealth());
    EXPECT_TRUE(e->Agent()->enabled());
    EXPECT_TRUE(e->gameObject()->GetComponent<platform::Collider>()->enabled());
}

// Dissolve-in and death both drive the threshold of the same material. The kill at 0.3 s sets it
// to 0, and a dissolve-in still running would write over that. The check at 1.1 s is past the end
// of the dissolve-in but 0.8 s into the death, so still inside the one-second fade.
TEST_F(EnemyTest, AnEnemyKilledWhileDissolvingInKeepsItsDeathFade) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    Seconds(0.3);
    e->Hit(e->Health());
    Seconds(0.8);  // past the end of the dissolve-in
    EXPECT_EQ(Shown(e), e->mat_Death);
    EXPECT_FLOAT_EQ(Threshold(e), 0);
}

TEST_F(EnemyTest, ValuesAreReadAndWrittenTogetherAndANegativeHealthGivesZero) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    EnemyValue v = e->GetValue();
    EXPECT_FLOAT_EQ(v.health, 10);
    EXPECT_FLOAT_EQ(v.speed, 2.5f);
    EXPECT_FLOAT_EQ(v.attack, 5);
    EXPECT_FLOAT_EQ(v.mass, 1);

    e->Hit(4);
    // The order is health, speed, attack, mass, unlike EnemyWeight, which starts with mass. The
    // hit before it leaves 6 of 10, so full health afterwards must come from this call.
    e->SetValue(30, 4, 7, 2);
    v = e->GetValue();
    EXPECT_FLOAT_EQ(e->Health(), 30) << "new values come with full health";
    EXPECT_FLOAT_EQ(v.speed, 4);
    EXPECT_FLOAT_EQ(v.attack, 7);
    EXPECT_FLOAT_EQ(v.mass, 2);

    // Both the maximum and the current health stop at 0; neither keeps the -5.
    e->SetValue(-5, 1, 1, 1);
    EXPECT_FLOAT_EQ(e->MaxHealth(), 0);
    EXPECT_FLOAT_EQ(e->Health(), 0);
}

TEST_F(EnemyTest, PathFailFollowsTheAgentsPathToTheTarget) {
    Enemy* e = SpawnEnemy(Vector3(0, 0, 10));
    Enemy* stranded = SpawnEnemy(Vector3(0, 0, 25));  // on the island, cut off from the arena
    Frames(1);                                        // the target is taken on the first frame
    // Being on the mesh is not enough: the stranded enemy stands on it too, yet no path leads from
    // the island to the character.
    EXPECT_FALSE(e->PathFail()) << "an open floor reaches the character";
    EXPECT_TRUE(stranded->Agent()->isOnNavMesh());
    EXPECT_TRUE(stranded->PathFail());
    // A disabled agent keeps its last answer.
    e->Agent()->SetEnabled(false);
    EXPECT_FALSE(e->PathFail());
}

TEST_F(EnemyTest, AHandPlacedEnemyJoinsThePoolAndStandsFrozenUntilPlayBegins) {
    // This enemy is made straight from the prefab and not by pool->Get(), so it has to enter the
    // pool's active list by itself within the next frame.
    platform::GameObject* go = Spawn("prefabs/Enemy.prefab.json", Vector3(-4, 0, 6));
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<Enemy>();
    Frames(1);
    ASSERT_EQ(manager->pool->ActiveCount(), 1);
    EXPECT_EQ(manager->pool->ActiveList()[0], e);
    auto* animator = go->GetComponentInChildren<platform::Animator>();
    // Speed 0 holds the animation still before play; StartPlaying must set it back to 1.
    EXPECT_FLOAT_EQ(animator->speed(), 0);
    EXPECT_EQ(Shown(e), e->mat_Death) << "it dissolves in like a spawned one";
    StartPlaying();
    EXPECT_FLOAT_EQ(animator->speed(), 1);
}

// An attacking enemy's think once the character is out of reach, after one of the parts it
// thinks with went or changed since its last think: it acts on what is left, exactly as when
// it asks every handle each time. The changes with no destruction come first, while nothing
// has been destroyed since the enemies' last think.
TEST_F(EnemyTest, AThinkAfterAPartWentOrChangedUsesOnlyWhatIsLeft) {
    enum class Change { Nothing, AnotherAnimator, AttackGone, AgentGone, EnemyAnimatorGone, AnimatorGone };
    struct Case {
        const char* label;
        Change change;
        // True means the think could not clear the flag, which was set before the change.
        bool attackingAfter;  // the enemy's own animator's "Attacking"
        bool agentOnAfter;
    };
    // With every part in place a think out of reach clears "Attacking" and switches the agent on.
    // Without the attack it does neither. Without the agent, the enemy animator or the animator,
    // "Attacking" stays set, but the agent, if there is one, still comes on.
    const Case cases[] = {
        {"nothing changed", Change::Nothing, false, true},
        {"its enemy animator given another animator", Change::AnotherAnimator, true, true},
        {"its attack destroyed", Change::AttackGone, true, false},
        {"its agent destroyed", Change::AgentGone, true, false},
        {"its enemy animator destroyed", Change::EnemyAnimatorGone, true, true},
        {"its animator destroyed", Change::AnimatorGone, true, true},
    };
    // Gathered while each enemy is complete, so that the checks can still look at its first
    // animator and agent after the enemy's own link to them has changed.
    struct Parts {
        Enemy* enemy;
        platform::Animator* animator;
        EnemyAnimator* enemyAnimator;
        AttackBehaviour* attack;
        platform::NavMeshAgent* agent;
    };
    std::vector<Parts> enemies;
    const Vector3 at = character->transform()->position();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Spreads the six enemies evenly on a circle of 1.5 around the character, about 1.047 rad
        // apart: k = 0 stands at (0, 0, 1.5) from it, k = 1 at about (1.3, 0, 0.75). All start
        // close enough to attack.
        const float angle = 6.2832f * static_cast<float>(k) / static_cast<float>(std::size(cases));
        Enemy* e = SpawnEnemy(at + 1.5f * Vector3(std::sin(angle), 0, std::cos(angle)));
        ASSERT_NE(e, nullptr);
        enemies.push_back({e, e->gameObject()->GetComponentInChildren<platform::Animator>(),
                           e->gameObject()->GetComponentInChildren<EnemyAnimator>(),
                           e->gameObject()->GetComponent<AttackBehaviour>(), e->Agent()});
        ASSERT_TRUE(enemies.back().animator && enemies.back().enemyAnimator && enemies.back().attack &&
                    enemies.back().agent);
    }
    StartPlaying();
    // Both conditions must hold for all six at the same moment, since each case starts from an
    // attacking enemy with its agent off.
    ASSERT_TRUE(StepUntil(
        [&] {
            return std::all_of(enemies.begin(), enemies.end(), [](const Parts& p) {
                return p.animator->GetBool("Attacking") && !p.agent->enabled();
            });
        },
        3));
    // Think is called by hand, because the manager calls it on every fourth frame only. No frame
    // runs from here on, so the change is all that happens between an enemy's two thinks.
    for (const Parts& p : enemies)
        p.enemy->Think();  // in reach, as before: each stays put

    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Parts& p = enemies[k];
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(p.agent->enabled());
        platform::Animator* other = nullptr;
        switch (c.change) {
            case Change::Nothing:
                break;
            case Change::AnotherAnimator:
                other = Make("other")->AddComponent<platform::Animator>();
                // The controller goes in first, as it brings the "Attacking" parameter. The flag
                // is then set to true so that the think's clearing of it can be seen.
                other->SetController(p.animator->controller());
                other->SetBool("Attacking", true);
                p.enemyAnimator->animator = other;
                break;
            case Change::AttackGone:
                world().Destroy(p.attack);
                break;
            case Change::AgentGone:
                world().Destroy(p.agent);
                break;
            case Change::EnemyAnimatorGone:
                world().Destroy(p.enemyAnimator);
                break;
            case Change::AnimatorGone:
                world().Destroy(p.animator);
                break;
        }
        // The character is 1.5 away, so a radius of 0 sends the think down its out-of-reach path
        // without moving anyone.
        p.attack->attackRadius = 0;  // nothing is in reach now
        p.enemy->Think();
        EXPECT_EQ(p.animator->GetBool("Attacking"), c.attackingAfter);
        EXPECT_EQ(p.agent->enabled(), c.agentOnAfter);
        if (other) {
            EXPECT_FALSE(other->GetBool("Attacking")) << "the new animator hears the think";
        }
    }
}

// A fixture of its own, because EnemyTest's SetUp would load the arena and with it the manager and
// its pool.
class EnemyWithoutPoolTest : public LevelTest {};

TEST_F(EnemyWithoutPoolTest, AHandPlacedEnemyWithoutAnEnemyPoolIsNotSpawned) {
    platform::GameObject* go = Spawn("prefabs/Enemy.prefab.json", Vector3(0, 0, 0));
    ASSERT_NE(go, nullptr);
    Frames(2);
    // TryGetPool must find nothing: the enemy may not create the missing pool on its own account.
    EXPECT_EQ(Utility::PoolManager::TryGetPool<Enemy*>("Enemy"), nullptr);
    auto* animator = go->GetComponentInChildren<platform::Animator>();
    // Without a spawn there is no freeze and no dissolve-in: the animator runs and the normal
    // material shows, although play has not begun.
    EXPECT_FLOAT_EQ(animator->speed(), 1);
    EXPECT_EQ(go->GetComponent<Enemy>()->renderer()->sharedMaterial(),
              go->GetComponent<Enemy>()->DefaultMaterial());
}

}  // namespace
}  // namespace brelka::test
