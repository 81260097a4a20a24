// Virtual cameras placing the main camera by priority, with blends, follow and look-at
// targets; dolly paths and a cart running along one.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/DollyCart.h"
#include "platform/render/VirtualCamera.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

// Checks where the main camera ends up after frames have run, and how positions along a waypoint
// path turn into world points. The first fixture builds a camera tagged MainCamera; its tests add
// virtual cameras, run frames so that the world's camera brain picks one, then read the camera's
// transform. The second fixture builds a three-point track that is measured directly or driven
// over time by a cart. Changes to virtual cameras and their targets are read back after Frames or
// Seconds, whereas path edits must show at once, without a frame.
class VirtualCameraTest : public brelka::test::WorldTest {
protected:
    VirtualCameraTest() {
        GameObject* go = Make("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
    VirtualCamera* MakeVcam(const std::string& name, Vector3 at, int priority) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    Vector3 CamAt() const { return cam->transform()->position(); }
    Camera* cam;
};

TEST_F(VirtualCameraTest, HighestPriorityActiveVirtualCameraPlacesTheMainCamera) {
    // A blend time of zero turns a switch into a cut, so one frame is enough for exact
    // comparisons.
    CameraBrain::Of(world()).blendTime = 0;
    VirtualCamera* cm1 = MakeVcam("cm1", {0, 10, -10}, 20);
    VirtualCamera* cm2 = MakeVcam("cm2", {5, 5, 5}, 10);
    cm2->fieldOfView = 40;
    cm1->transform()->SetEulerAngles({45, 0, 0});
    Frames(1);
    EXPECT_EQ(CameraBrain::Of(world()).ActiveVirtualCamera(), cm1);
    EXPECT_EQ(CamAt(), Vector3(0, 10, -10));
    EXPECT_LT(Angle(cam->transform()->rotation(), Euler(45, 0, 0)), 0.01f);

    cm1->gameObject()->SetActive(false);  // the level ends: its camera is switched off
    Frames(1);
    EXPECT_EQ(CameraBrain::Of(world()).ActiveVirtualCamera(), cm2);
    EXPECT_EQ(CamAt(), Vector3(5, 5, 5));
    // The 40 was set on cm2 alone, so the main camera takes over the live camera's lens as well as
    // its pose.
    EXPECT_EQ(cam->fieldOfView, 40);

    cm2->SetEnabled(false);
    cam->transform()->SetPosition({1, 1, 1});
    Frames(1);
    EXPECT_EQ(CamAt(), Vector3(1, 1, 1));  // nothing live: the camera stays where it is put
}

TEST_F(VirtualCameraTest, AmongEqualPrioritiesTheMostRecentlyEnabledWins) {
    CameraBrain::Of(world()).blendTime = 0;
    VirtualCamera* a = MakeVcam("a", {1, 0, 0}, 10);
    VirtualCamera* b = MakeVcam("b", {2, 0, 0}, 10);
    Frames(1);
    EXPECT_EQ(CameraBrain::Of(world()).ActiveVirtualCamera(), b);
    // No frame runs between the two calls, so a must count as newly enabled by the act itself, not
    // by a once-a-frame look at its state.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(CamAt(), Vector3(1, 0, 0));
    // Priority outranks recency: b wins with 11 against 10 although a was enabled later.
    b->priority = 11;
    Frames(1);
    EXPECT_EQ(CamAt(), Vector3(2, 0, 0));
}

TEST_F(VirtualCameraTest, SwitchingBlendsFromTheOldViewToTheNewOne) {
    CameraBrain::Of(world()).blendTime = 1;
    VirtualCamera* first = MakeVcam("first", {0, 0, 0}, 20);
    MakeVcam("second", {10, 0, 0}, 10);
    Frames(1);
    EXPECT_EQ(CamAt(), Vector3(0, 0, 0));  // the first live camera is a cut
    first->SetEnabled(false);
    Seconds(0.5);
    EXPECT_TRUE(CameraBrain::Of(world()).IsBlending());
    // The tolerance leaves room for a frame's offset, as an ease curve is steepest at its middle.
    EXPECT_NEAR(CamAt().x, 5.0f, 0.3f);  // ease in and out: half way at half time
    // 0.5 + 0.6 s is past the one-second blend, so the end position is compared exactly.
    Seconds(0.6);
    EXPECT_FALSE(CameraBrain::Of(world()).IsBlending());
    EXPECT_EQ(CamAt(), Vector3(10, 0, 0));
}

TEST_F(VirtualCameraTest, FollowAndLookAtTargetsSetThePose) {
    CameraBrain::Of(world()).blendTime = 0;
    Transform* player = Make("player")->transform();
    player->SetPosition({3, 0, 3});
    VirtualCamera* v = MakeVcam("follow", {0, 0, 0}, 10);
    v->follow = player;
    v->lookAt = player;
    // The player is not rotated, so this test does not settle whether the offset turns with the
    // target.
    v->followOffset = {0, 10, -10};
    Frames(1);
    EXPECT_EQ(CamAt(), Vector3(3, 10, -7));
    // From (3, 10, -7) to (3, 0, 3) is (0, -10, 10), which normalises to (0, -0.7071, 0.7071).
    Vector3 f = cam->transform()->forward();
    EXPECT_NEAR(f.y, -0.7071f, 1e-3f);
    EXPECT_NEAR(f.z, 0.7071f, 1e-3f);
    player->SetPosition({4, 0, 3});
    Frames(1);
    EXPECT_EQ(CamAt(), Vector3(4, 10, -7));
    world().Destroy(player->gameObject());
    Frames(2);  // a lost target leaves the camera where it was
    EXPECT_EQ(CamAt(), Vector3(4, 10, -7));
}

class DollyTest : public brelka::test::WorldTest {
protected:
    DollyTest() {
        GameObject* go = Make("track");
        go->transform()->SetPosition({0, 0, 10});
        path = go->AddComponent<DollyPath>();
        path->waypoints = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};  // 4 m then 3 m
    }
    DollyPath* path;
};

TEST_F(DollyTest, PositionsInEachUnitMapToPointsOnThePath) {
    EXPECT_FLOAT_EQ(path->PathLength(), 7);
    struct Case {
        float position;
        DollyPositionUnits units;
        Vector3 expected;
    };
    // Path units count waypoints: 1.5 is half way along the second segment, 4 + 1.5 = 5.5 m.
    // Normalized 0.5 is 3.5 of 7 m. On an open path distances are clamped, so 99 gives the last
    // waypoint and -3 the first.
    const Case cases[] = {
        {0, DollyPositionUnits::Distance, {0, 0, 10}},
        {2, DollyPositionUnits::Distance, {2, 0, 10}},
        {5.5f, DollyPositionUnits::Distance, {4, 0, 11.5f}},
        {99, DollyPositionUnits::Distance, {4, 0, 13}},
        {-3, DollyPositionUnits::Distance, {0, 0, 10}},
        {1.5f, DollyPositionUnits::PathUnits, {4, 0, 11.5f}},
        {0.5f, DollyPositionUnits::Normalized, {3.5f, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Vector3 p = path->EvaluatePositionAtDistance(path->ToDistance(c.position, c.units));
        EXPECT_NEAR(Distance(p, c.expected), 0, 1e-4f) << ToString(p);
    }
    path->looped = true;  // closing segment of 5 m back to the start
    EXPECT_FLOAT_EQ(path->PathLength(), 12);
    // A looped path wraps instead of clamping: 14 - 12 = 2 m from the start.
    EXPECT_NEAR(Distance(path->EvaluatePositionAtDistance(14), Vector3(2, 0, 10)), 0, 1e-4f);
}

TEST_F(DollyTest, AnEditedWaypointOrAMovedPathIsFollowedAtOnce) {
    Transform* track = path->transform();
    EXPECT_FLOAT_EQ(path->PathLength(), 7);
    // The waypoint list is edited in place with no call to tell the path, so a length kept from
    // the earlier measurement must not be reused.
    path->waypoints[2] = {4, 0, 6};  // second segment now 6 m
    EXPECT_FLOAT_EQ(path->PathLength(), 10);
    EXPECT_NEAR(Distance(path->EvaluatePositionAtDistance(10), Vector3(4, 0, 16)), 0, 1e-4f);
    path->waypoints.push_back({0, 0, 6});
    EXPECT_FLOAT_EQ(path->PathLength(), 14);
    // The third segment covers 10 to 14 m and runs back along x, hence the tangent of -1.
    EXPECT_NEAR(path->EvaluateTangentAtDistance(12).x, -1, 1e-4f);

    GameObject* rig = Make("rig");  // a parent moved and scaled after the path was measured
    track->SetParent(rig->transform(), false);
    rig->transform()->SetPosition({0, 5, 0});
    rig->transform()->SetLocalScale(Vector3(2));
    // Lengths are in world units, so the rig's scale of 2 doubles 14 to 28. Distance 4 is then
    // local x 2: (2, 0, 10) doubled and raised by 5 is (4, 5, 20).
    EXPECT_FLOAT_EQ(path->PathLength(), 28);
    EXPECT_NEAR(Distance(path->EvaluatePositionAtDistance(4), Vector3(4, 5, 20)), 0, 1e-4f);
}

TEST_F(DollyTest, CartRunsAlongThePathFacingItsWayAndStopsAtTheEnd) {
    GameObject* go = Make("cart");
    auto* cart = go->AddComponent<DollyCart>();
    cart->path = path;
    cart->speed = 2;
    Frames(1);
    Seconds(1);
    EXPECT_NEAR(Distance(go->transform()->position(), Vector3(2, 0, 10)), 0, 0.05f);
    EXPECT_NEAR(go->transform()->forward().x, 1, 1e-4f);
    // About 2.5 s at speed 2 is 5 m, beyond the corner at 4 m.
    Seconds(1.5);
    EXPECT_NEAR(go->transform()->forward().z, 1, 1e-4f);  // turned onto the second segment
    Seconds(5);
    EXPECT_NEAR(Distance(go->transform()->position(), Vector3(4, 0, 13)), 0, 1e-4f);
    // The cart's own position is clamped to the path length too, not just the point it is placed
    // at.
    EXPECT_FLOAT_EQ(cart->position, 7);

    DollyCart* idle = Make("idle")->AddComponent<DollyCart>();
    idle->speed = 1;  // no path: nothing to follow, nothing breaks
    Frames(3);
    EXPECT_EQ(idle->transform()->position(), Vector3(0));
}

}  // namespace
