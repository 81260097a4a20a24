/*
 * Runs the level controller inside whole loaded scenes and checks when it starts, how it decides a
 * win or a loss, and what it announces afterwards. Each test loads a scene through LoadArena, and
 * those that need play send the playing event and then let world time pass. Results are read from
 * the controller itself, from the game state and from the shopUI list, which gathers the values
 * sent with the "ShopUI" event. The scene must be loaded before the playing event is sent, since
 * the controller that reacts to it comes with the scene.
 */
#include "gameplay/level/Core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "brelka/BuildSettings.h"
#include "events/EventCenter.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "flow/GameController.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

namespace brelka::test {
namespace {

using platform::Vector2;

class CoreTest : public GameplayFixture {
protected:
    void SetUp() override {
        // Roots are searched in order, so a test scene or asset is found before a shipped one of
        // the same name.
        world().application().SetAssetRoots(
            {std::filesystem::path(BRELKA_TEST_DATA_DIR) / "gameplay", brelka::settings::kAssetsDir});
        Utility::EventCenter::Register<bool>("ShopUI", [this](bool show) { shopUI.push_back(show); });
    }
    // The checks in here are EXPECTs because an ASSERT needs a function that returns void. A
    // failed load therefore still reaches the return, and callers must test the pointer before
    // using it.
    Core* LoadArena(const std::string& scene = "CoreArena") {
        platform::LoadError error;
        EXPECT_TRUE(platform::SceneManager::Of(world()).LoadScene(scene, &error)) << error.ToString();
        Frames(1);
        return Core::Instance();
    }
    // Until this event arrives the controller stays disabled and the character does not think.
    void StartPlaying() { EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Playing)); }
    EGameState State() { return GameController::Instance()->GameState(); }

    std::vector<bool> shopUI;
};

TEST_F(CoreTest, FindsTheLevelsActorsAndStaysIdleUntilPlayBegins) {
    Core* core = LoadArena();
    ASSERT_TRUE(core);
    ASSERT_TRUE(core->Character());
    ASSERT_TRUE(core->EnemyManager());
    ASSERT_TRUE(core->CameraController());
    EXPECT_TRUE(core->CanShot()) << "the shipped character carries guns";
    EXPECT_FALSE(core->enabled());

    // A 30 pixel offset would make a playing character walk, so a speed of 0 shows that the input
    // went unused.
    Press(Vector2(0, 30));
    Frames(20);
    EXPECT_EQ(core->Character()->movement->Speed(), 0) << "the character does not think before play";
    EXPECT_FALSE(core->IsOver());
}

TEST_F(CoreTest, ALevelWithNoWavesLeftAndNoEnemyIsWonAndTheWinStateFollowsASecondLater) {
    Core* core = LoadArena();
    ASSERT_TRUE(core);
    Character* character = core->Character();
    StartPlaying();
    // This scene has no waves and no enemies, so the first frame of play already decides the win.
    Frames(1);
    EXPECT_TRUE(core->IsOver());
    EXPECT_FALSE(core->enabled());
    EXPECT_FALSE(character->GunSystem()->GetGun()->gameObject()->activeSelf()) << "the gun is put away";
    EXPECT_FALSE(core->CameraController()->cm1->gameObject()->activeSelf());
    EXPECT_EQ(character->movement->Weight(), 0);
    Frames(1);
    EXPECT_TRUE(character->anim->animator->GetCurrentAnimatorStateInfo().IsName("Win"));

    // One frame has passed since the decision, so this check comes at about 0.95 s and the next at
    // about 1.05 s, just before and just after the one second delay.
    Seconds(0.93);
    EXPECT_NE(State(), EGameState::GameWin);
    EXPECT_TRUE(shopUI.empty());
    Seconds(0.1);
    EXPECT_EQ(State(), EGameState::GameWin);
    EXPECT_EQ(shopUI, std::vector<bool>{true});
}

TEST_F(CoreTest, TheLossIsTestedFirstAndTheLoseStateFollowsTwoSecondsLater) {
    Core* core = LoadArena();
    ASSERT_TRUE(core);
    // The hit lands before play begins, so the conditions for losing and for winning both hold in
    // the first frame that decides.
    core->Character()->Hit(core->Character()->MaxHealth());
    StartPlaying();  // no enemy is left either: the loss wins the tie
    Frames(1);
    EXPECT_TRUE(core->IsOver());
    EXPECT_FALSE(core->CameraController()->cm1->gameObject()->activeSelf());
    // The checks fall at 1.95 s and 2.05 s, on either side of the two second delay.
    Seconds(1.95);
    EXPECT_NE(State(), EGameState::GameLose);
    Seconds(0.1);
    EXPECT_EQ(State(), EGameState::GameLose);
    EXPECT_EQ(shopUI, std::vector<bool>{true});
}

TEST_F(CoreTest, AnotherPlayingEventLetsAFinishedLevelThinkWithoutDecidingAgain) {
    Core* core = LoadArena();
    ASSERT_TRUE(core);
    StartPlaying();
    // This outlasts the one second delay, so the win is already announced when the second playing
    // event is sent.
    Seconds(1.1);
    ASSERT_EQ(State(), EGameState::GameWin);
    StartPlaying();
    Frames(1);
    EXPECT_TRUE(core->enabled());
    // Two seconds would be enough for a second win to be announced, which would add another entry
    // to shopUI.
    Seconds(2);
    EXPECT_EQ(shopUI.size(), 1u) << "the end is decided once";
}

}  // namespace
}  // namespace brelka::test

namespace brelka::test {
namespace {

TEST_F(CoreTest, ASmallLevelPlaysToAWinWithTheCharacterShootingEveryEnemy) {
    Core* core = LoadArena("ShootingRange");
    ASSERT_TRUE(core);
    Character* character = core->Character();
    const int coinsBefore = character->CoinManager().AllCoin();
    // Counting starts before play so that no shot is missed.
    CountShots();
    StartPlaying();
    // The limit is 30 s of world time, so a level that never ends fails the state check below
    // instead of hanging the run. A loss leaves the loop at once as well.
    const double end = world().time().time() + 30;
    while (State() != EGameState::GameWin && State() != EGameState::GameLose && world().time().time() < end)
        Frames(1);
    EXPECT_EQ(State(), EGameState::GameWin) << "at " << world().time().time() << " s";
    EXPECT_GT(character->Health(), 0);
    EXPECT_TRUE(core->EnemyManager()->IsEnd());
    EXPECT_EQ(core->EnemyManager()->pool->ActiveCount(), 0);
    EXPECT_GT(Shots(), 0);
    EXPECT_GT(character->CoinManager().AllCoin(), coinsBefore) << "every kill pays";
}

}  // namespace
}  // namespace brelka::test

namespace brelka::test {
namespace {

TEST_F(CoreTest, WithAGunThePlacesLoseTheirNavigationObstacles) {
    Core* core = LoadArena("ShootingRange");
    ASSERT_TRUE(core && core->CanShot());
    auto places = world().FindObjectsOfType<ObstaclePlace>();
    ASSERT_EQ(places.size(), 1u);
    // The gunless level in the next test shows the opposite case, where the place keeps its
    // obstacle.
    EXPECT_FALSE(places[0]->meshObstacle) << "places never block paths in a level with a gun";
}

TEST_F(CoreTest, AGunlessLevelWhoseEnemiesAllLackAPathFreezesTheObstaclesAndIsWonThreeSecondsLater) {
    Core* core = LoadArena("SealedPen");
    ASSERT_TRUE(core);
    EXPECT_FALSE(core->CanShot());
    auto places = world().FindObjectsOfType<ObstaclePlace>();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_TRUE(places[0]->meshObstacle) << "a gunless level keeps the places' navigation obstacles";

    StartPlaying();
    const double end = world().time().time() + 5;
    while (!core->IsOver() && world().time().time() < end)
        Frames(1);
    ASSERT_TRUE(core->IsOver()) << "the penned enemy has no path to the character";
    // Taken right after the frame in which IsOver() turned true, so the delay measured below is at
    // most about a frame off.
    const double decided = world().time().time();
    auto* obstacle = world().FindObjectOfType<Obstacle>();
    ASSERT_TRUE(obstacle);
    // With every axis frozen, the character can no longer push the obstacle and open a path while
    // the win is pending.
    EXPECT_EQ(obstacle->gameObject()->GetComponent<platform::Rigidbody>()->constraints(),
              static_cast<uint32_t>(platform::kFreezeAll));
    // Unlike the win by cleared waves, which disables the controller in the same frame, this one
    // leaves it running during the delay.
    EXPECT_TRUE(core->enabled()) << "play goes on until the win";
    // The limit of 4 s leaves room for the 3 s delay, and the tolerance of 0.05 s below is three
    // frames.
    while (State() != EGameState::GameWin && world().time().time() < decided + 4)
        Frames(1);
    EXPECT_EQ(State(), EGameState::GameWin);
    EXPECT_NEAR(world().time().time() - decided, 3, 0.05);
}

}  // namespace
}  // namespace brelka::test
