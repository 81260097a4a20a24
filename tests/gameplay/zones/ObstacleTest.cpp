// Obstacles: hit flashes, the broken version and its dissolve, freezing; obstacle places
// snapping pushed obstacles and, where they keep their navigation obstacle, cutting paths.
#include "gameplay/zones/Obstacle.h"

#include <gtest/gtest.h>

#include "gameplay/LevelTest.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "gameplay/zones/PathProbe.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace brelka::test {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector3;

// Works on the arena's two obstacles and two places, whose gaps are centred at x = -2 and x = 2.
// The tests move obstacles by setting positions and then watch the place, the body and the probe
// react.
class ObstacleTest : public LevelTest {
protected:
    void SetUp() override {
        ASSERT_NE(Load("GunlessArena"), nullptr);
        Frames(1);
        west = world().Find("Obstacle West")->GetComponent<Obstacle>();
        east = world().Find("Obstacle East")->GetComponent<Obstacle>();
        placeWest = world().Find("Place West")->GetComponent<ObstaclePlace>();
        placeEast = world().Find("Place East")->GetComponent<ObstaclePlace>();
        probe = world().FindObjectOfType<PathProbe>();
        ASSERT_TRUE(west && east && placeWest && placeEast && probe);
    }
    static Color BaseColor(Obstacle* o) { return o->renderer()->material()->GetColor("_BaseColor"); }
    // Puts the obstacle at a spot, as a push would, and lets physics see it there.
    void PushTo(Obstacle* o, Vector3 at) {
        o->transform()->SetPosition(at);
        Frames(3);
    }

    Obstacle* west = nullptr;
    Obstacle* east = nullptr;
    ObstaclePlace* placeWest = nullptr;
    ObstaclePlace* placeEast = nullptr;
    PathProbe* probe = nullptr;
};

TEST_F(ObstacleTest, AHitFlashesTheHitColourOnThisObstacleOnly) {
    const Color normal = BaseColor(west);
    EXPECT_EQ(west->DefaultColor(), normal);
    west->Hit(1);
    EXPECT_EQ(BaseColor(west), west->hitColor);
    EXPECT_EQ(BaseColor(east), normal) << "obstacles share the asset, not the flash";
    // A single hit's flash must be over within a tenth of a second, with the colour read at the
    // start of the test restored.
    Seconds(0.1);
    EXPECT_EQ(BaseColor(west), normal);
}

TEST_F(ObstacleTest, ABrokenObstacleLeavesItsBrokenVersionWhichDissolvesAndGoesEightSecondsLater) {
    GameObject* broken = west->destroy.Get();
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->activeSelf()) << "the broken version waits inactive";

    // A hit worth the whole remaining health breaks the obstacle in one blow. The broken version
    // has to leave its parent, or it would stay hidden along with the obstacle that is switched
    // off here.
    west->Hit(west->Health());
    EXPECT_FALSE(west->gameObject()->activeSelf());
    EXPECT_TRUE(broken->activeInHierarchy());
    EXPECT_EQ(broken->transform()->parent(), nullptr);
    auto pieces = platform::Renderer::AllUnder(*broken);
    ASSERT_EQ(pieces.size(), 2u);
    for (auto* piece : pieces)
        EXPECT_EQ(piece->sharedMaterial(), west->breakMat);
    EXPECT_FLOAT_EQ(west->breakMat->GetFloat("_Threshold"), 0);

    // The handle turns false when its object is destroyed, so it can be tested after the break has
    // been cleaned up; the raw pointer could not.
    platform::Handle<GameObject> alive = broken;
    // The threshold stays at 0 for five seconds, then climbs for three: 1.5 s into the climb it is
    // 1.5 / 3 = 0.5. The later 1.6 s brings the total to 8.1 s, just past the removal.
    Seconds(5 + 1.5);
    EXPECT_NEAR(west->breakMat->GetFloat("_Threshold"), 0.5f, 0.05f);
    EXPECT_TRUE(alive);
    Seconds(1.6);
    EXPECT_FALSE(alive) << "destroyed 8 s after the break";
    EXPECT_NE(west->breakMat, east->breakMat) << "each obstacle dissolves its own copy";
}

TEST_F(ObstacleTest, FreezeLocksEveryAxisOfTheBody) {
    auto* body = west->gameObject()->GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Checked first, so that the equality below can only come from Freeze.
    EXPECT_NE(body->constraints(), platform::kFreezeAll);
    west->Freeze();
    EXPECT_EQ(body->constraints(), platform::kFreezeAll);
}

TEST_F(ObstacleTest, APlaceSnapsAnObstacleOnceItIsInsideTheRectangleThenBlocksThePath) {
    auto* nav = placeWest->meshObstacle.Get();
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->enabled()) << "a place blocks nothing until it holds an obstacle";

    PushTo(west, Vector3(-2, 0, 0.9f));  // in the trigger volume, outside the rectangle
    EXPECT_EQ(placeWest->obstacle(), west);
    // While reset is true the place holds an obstacle but has not begun to snap it. It turns false
    // once the obstacle is inside the rectangle.
    EXPECT_TRUE(placeWest->reset);
    Seconds(0.5);
    EXPECT_NEAR(west->transform()->position().z, 0.9f, 0.05f) << "no snap from outside the rectangle";

    PushTo(west, Vector3(-2.2f, 0, 0.3f));
    // The body is frozen as soon as the snap begins, while the obstacle is still on its way to the
    // centre. The slide from (-2.2, 0.3) to (-2, 0) is therefore done by moving the transform, and
    // must be finished within 1.1 s.
    EXPECT_FALSE(placeWest->reset);
    EXPECT_EQ(west->gameObject()->GetComponent<platform::Rigidbody>()->constraints(), platform::kFreezeAll);
    Seconds(1.1);
    EXPECT_NEAR(west->transform()->position().x, -2, 0.01f);
    EXPECT_NEAR(west->transform()->position().z, 0, 0.01f);
    EXPECT_TRUE(nav->enabled());
    EXPECT_TRUE(nav->isCarved());
}

TEST_F(ObstacleTest, ASecondObstacleEnteringAnOccupiedPlaceIsIgnored) {
    PushTo(west, Vector3(-2, 0, 0.9f));
    // This spot is 0.8 and 0.4 units from the west place's centre on x and z, near enough to enter
    // it. The place must keep its first obstacle rather than take the latest.
    PushTo(east, Vector3(-1.2f, 0, -0.4f));
    EXPECT_EQ(placeWest->obstacle(), west);
}

TEST_F(ObstacleTest, APlaceWithoutItsNavigationObstacleSnapsWithoutFreezingOrBlocking) {
    // What the level controller does in a level with a gun.
    world().Destroy(placeWest->meshObstacle.Get());
    // Lets the destruction take effect before an obstacle arrives, so the place finds no
    // navigation obstacle when it snaps.
    Frames(1);
    PushTo(west, Vector3(-2.2f, 0, 0.3f));
    Seconds(1.1);
    EXPECT_NEAR(west->transform()->position().x, -2, 0.01f);
    EXPECT_NE(west->gameObject()->GetComponent<platform::Rigidbody>()->constraints(), platform::kFreezeAll);
    // The east place still has its navigation obstacle and shuts its gap. Had the west one blocked
    // too, both spawn areas would now read "sealed", so "open" proves that the west gap stayed
    // passable.
    PushTo(east, Vector3(2.3f, 0, 0.3f));
    Seconds(1.3);
    EXPECT_EQ(probe->State(0), "open") << "the west place blocks nothing";
    EXPECT_EQ(probe->State(1), "open");
}

TEST_F(ObstacleTest, APlaceWhoseCornersAreAllEqualNeverSnaps) {
    // Four equal corners enclose no area, so even an obstacle at the very centre of the place does
    // not count as inside.
    placeWest->points.assign(4, Vector3(0));
    PushTo(west, Vector3(-2.0f, 0, 0.0f));
    Seconds(1);
    EXPECT_TRUE(placeWest->reset);
    EXPECT_FALSE(placeWest->meshObstacle->enabled());
}

TEST_F(ObstacleTest, TheProbeTellsEachSpawnAreaOpenUntilEveryGapIsFilled) {
    ASSERT_EQ(probe->AreaCount(), 2);
    EXPECT_EQ(probe->State(0), "open");
    EXPECT_EQ(probe->State(1), "open");
    int changes = 0;
    // Subscribed after the first states were read, so the count covers only what the pushes cause.
    probe->OnChanged.Add([&changes] { ++changes; });

    PushTo(west, Vector3(-2.2f, 0, 0.3f));
    // Leaves time for the snap, about a second, and for the probe to look again afterwards.
    Seconds(1.3);
    EXPECT_EQ(probe->State(0), "open") << "the east gap is still open";
    EXPECT_EQ(changes, 0);

    PushTo(east, Vector3(2.2f, 0, -0.3f));
    Seconds(1.3);
    EXPECT_EQ(probe->State(0), "sealed");
    EXPECT_EQ(probe->State(1), "sealed");
    EXPECT_TRUE(probe->AllSealed());
    // Both areas turn from open to sealed together, yet listeners are told once, not once per
    // area.
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace brelka::test
