// A level without a gun is won by pushing obstacles into the gaps until no enemy can reach the
// character; one open gap keeps the level going.
#include <gtest/gtest.h>

#include "flow/EGameState.h"
#include "flow/GameController.h"
#include "gameplay/LevelTest.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/PathProbe.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace brelka::test {
namespace {

using platform::Vector3;

// Fixture for the arena in which Core reports that the character cannot shoot. It leaves play
// started with two enemies active, so a win in these tests comes while enemies are still alive.
class GunlessLevelTest : public LevelTest {
protected:
    void SetUp() override {
        ASSERT_NE(Load("GunlessArena"), nullptr);
        Frames(1);
        core = Core::Instance();
        ASSERT_NE(core, nullptr);
        ASSERT_FALSE(core->CanShot());
        west = world().Find("Obstacle West")->GetComponent<Obstacle>();
        east = world().Find("Obstacle East")->GetComponent<Obstacle>();
        probe = world().FindObjectOfType<PathProbe>();
        StartPlaying();
        ASSERT_EQ(core->EnemyManager()->pool->ActiveCount(), 2);
    }
    // Sets the obstacle down 0.2 and 0.3 units off the gap's centre, so the place itself has to
    // pull it in. Two frames let physics notice the new position.
    void PushInto(Obstacle* o, Vector3 place) {
        o->transform()->SetPosition(place + Vector3(0.2f, 0, 0.3f));
        Frames(2);
    }
    EGameState State() { return GameController::Instance()->GameState(); }

    Core* core = nullptr;
    Obstacle* west = nullptr;
    Obstacle* east = nullptr;
    PathProbe* probe = nullptr;
};

TEST_F(GunlessLevelTest, CuttingEveryPathFreezesTheObstaclesAndWinsThreeSecondsLater) {
    PushInto(west, Vector3(-2, 0, 0));
    PushInto(east, Vector3(2, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return core->IsOver(); }, 2)) << "both gaps are shut once the snaps end";
    for (Obstacle* o : {west, east})
        EXPECT_EQ(o->gameObject()->GetComponent<platform::Rigidbody>()->constraints(), platform::kFreezeAll);
    EXPECT_TRUE(core->enabled()) << "the waves go on stepping until the win";
    // The probe works at intervals, so its answer may trail Core's by a moment.
    Seconds(0.2);
    EXPECT_TRUE(probe->AllSealed()) << "the probe agrees once it has looked again";

    // With the 0.2 s above, this stops about 2.9 s after the level was seen to be over; the next
    // 0.2 s crosses the three-second mark.
    Seconds(2.7);
    EXPECT_NE(State(), EGameState::GameWin);
    Seconds(0.2);
    EXPECT_EQ(State(), EGameState::GameWin);
}

TEST_F(GunlessLevelTest, OneOpenGapKeepsTheLevelGoing) {
    PushInto(west, Vector3(-2, 0, 0));
    // Longer than the three-second delay before a win, so a win started by one shut gap would show
    // here.
    Seconds(4);
    EXPECT_FALSE(core->IsOver());
    EXPECT_EQ(probe->State(0), "open");
    EXPECT_NE(State(), EGameState::GameWin);
}

}  // namespace
}  // namespace brelka::test
