// Home zones (fever on leaving the last one) and the shop zone (shop shown while inside).
#include <gtest/gtest.h>

#include <vector>

#include "events/EventCenter.h"
#include "gameplay/LevelTest.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/HomePlace.h"
#include "gameplay/zones/Shop.h"
#include "gameplay/zones/TriggerCallback.h"
#include "gameplay/zones/TriggerCallbackExt.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace brelka::test {
namespace {

using platform::Vector3;

// Uses the enemy arena with the character parked at (-12, -12), away from the spots where the
// tests spawn zones, so that entering a zone is always a deliberate move.
class ZoneTest : public LevelTest {
protected:
    void SetUp() override {
        ASSERT_NE(Load("EnemyArena"), nullptr);
        character = world().FindObjectOfType<Character>();
        manager = world().FindObjectOfType<EnemyManager>();
        ASSERT_TRUE(character && manager);
        character->transform()->SetPosition(Vector3(-12, 0, -12));
    }
    // Moves the character at once rather than walking it, then runs three frames so the zones can
    // report what was entered and left.
    void MoveCharacter(Vector3 to) {
        character->transform()->SetPosition(to);
        Frames(3);
    }

    Character* character = nullptr;
    EnemyManager* manager = nullptr;
};

TEST_F(ZoneTest, OverlappingHomeZonesCountTheCharacterOnceEachAndFeverStartsOnLeavingTheLast) {
    ASSERT_NE(Spawn("prefabs/Home.prefab.json", Vector3(0, 0, 0)), nullptr);
    ASSERT_NE(Spawn("prefabs/Home.prefab.json", Vector3(3, 0, 0)), nullptr);
    // The enemy has a maximum health of 10 under the wave's default weight; fever multiplies it by
    // 3, giving the 30 expected below.
    manager->feverWeight.health = 3;
    manager->settings = {SpawnSetting{0, 0, 1, EnemyWeight{}}};
    Frames(1);
    StartPlaying();
    Enemy* e = manager->pool->ActiveList()[0];
    ASSERT_FALSE(HomePlace::InHome());
    EXPECT_FLOAT_EQ(e->MaxHealth(), 30) << "spawned outside every home zone: fever";

    struct Step {
        Vector3 at;
        int count;
        float health;  // the enemy's maximum afterwards
    };
    // The zones are centred at x = 0 and x = 3. The walk enters the first, stands halfway in both,
    // keeps to the second, then leaves both. The step at x = 4 matters most: a zone is left there,
    // but the count is still 1, so fever must not start.
    const Step steps[] = {
        {Vector3(0, 0, 0), 1, 10},     // into the first zone: the wave's weight
        {Vector3(1.5f, 0, 0), 2, 10},  // in both
        {Vector3(4, 0, 0), 1, 10},     // left one, still home
        {Vector3(9, 0, 9), 0, 30},     // left the last: fever
    };
    for (const Step& s : steps) {
        MoveCharacter(s.at);
        EXPECT_EQ(HomePlace::Count(), s.count) << "at " << s.at.x;
        // The same living enemy is read after each step, so a change of weight has to reach
        // enemies already spawned and not just later ones.
        EXPECT_FLOAT_EQ(e->MaxHealth(), s.health) << "at " << s.at.x;
    }
}

TEST_F(ZoneTest, TheShopOpensWhileTheCharacterStandsInItsZone) {
    std::vector<bool> shown;
    // Registered before the shop is spawned, so an event sent while the shop starts up would be
    // caught by the emptiness check below.
    Utility::EventCenter::Register<bool>("ShopUI", [&shown](bool s) { shown.push_back(s); });
    platform::GameObject* shop = Spawn("prefabs/Shop.prefab.json", Vector3(6, 0, 6));
    ASSERT_NE(shop, nullptr);
    auto* animator = shop->GetComponent<Shop>()->anim.Get();
    ASSERT_NE(animator, nullptr);
    Frames(2);
    EXPECT_TRUE(shown.empty());

    MoveCharacter(Vector3(6, 0, 6));
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_TRUE(animator->GetBool("Drop"));
    Frames(10);
    EXPECT_EQ(shown.size(), 1u) << "staying does not reopen it";

    // Leaving sends false exactly once and takes back the animator's flag, so the shop is ready
    // for another visit.
    MoveCharacter(Vector3(-6, 0, -6));
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(animator->GetBool("Drop"));
}

TEST_F(ZoneTest, ARelaySubscriptionReachesTheFirstTriggerCallbackBelowAComponent) {
    platform::GameObject* root = Make("Root");
    platform::GameObject* child = Make("Relay");
    child->transform()->SetParent(root->transform());
    // The relay sits on the child while the subscription is made through the root, so it has to be
    // found by searching downwards.
    auto* relay = child->AddComponent<TriggerCallback>();
    int entered = 0, left = 0;
    EXPECT_TRUE(TriggerCallbackExt::AddTriggerCallback(
        *root->transform(), [&entered](platform::Collider*) { ++entered; }, {},
        [&left](platform::Collider*) { ++left; }));
    relay->OnTriggerEnter(nullptr);
    // No stay callback was given, so the relay has to cope with an empty one. The null collider
    // does no harm here because neither handler looks at it.
    relay->OnTriggerStay(nullptr);
    relay->OnTriggerExit(nullptr);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
    // With no relay at or below the object there is nothing to subscribe to, and the caller learns
    // it from the result.
    EXPECT_FALSE(TriggerCallbackExt::AddTriggerCallback(*Make("Alone")->transform(), {}, {}, {}));
}

TEST_F(ZoneTest, TheShippedPrefabsLoadCleanlyAndEverythingSeenHasAMeshAndAMaterial) {
    // Drops whatever loading the arena logged, so the check at the end judges the prefabs alone.
    console().Clear();
    const char* prefabs[] = {"prefabs/Enemy.prefab.json", "prefabs/Obstacle.prefab.json",
                             "prefabs/ObstaclePlace.prefab.json", "prefabs/Home.prefab.json",
                             "prefabs/Shop.prefab.json"};
    for (const char* path : prefabs) {
        platform::GameObject* go = Spawn(path, Vector3(0, 0, 6));
        ASSERT_NE(go, nullptr) << path;
        for (platform::Renderer* r : platform::Renderer::AllUnder(*go)) {
            EXPECT_FALSE(r->mesh.empty()) << path << ": " << r->name();
            EXPECT_NE(r->sharedMaterial(), nullptr) << path << ": " << r->name();
        }
    }
    // Gives the new components time to start and update, so problems they log then are caught as
    // well as those from loading.
    Frames(2);
    for (const auto& e : console().entries())
        EXPECT_TRUE(e.type != platform::LogType::Error && e.type != platform::LogType::Warning &&
                    e.type != platform::LogType::Exception)
            << e.message;
}

}  // namespace
}  // namespace brelka::test
