#include "platform/navigation/NavAgentMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/navigation/NavMeshInput.h"

namespace platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Mesh heights sit up to a voxel above the floor: compare on the ground plane.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 x 10 m floor, top at y = 0, and an agent standing at its west end.
class NavAgentMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavMeshInput input;
        input.AddBox(glm::vec3(0.0f, -0.25f, 0.0f), glm::vec3(20.0f, 0.5f, 10.0f));
        ASSERT_TRUE(mesh.Build(input, NavMeshBuildSettings{})) << mesh.error();
        ASSERT_TRUE(agent.Warp(mesh, west));
        start = agent.position();
        ASSERT_LT(Flat(start, west), 1e-3f);
    }

    // Steps until the agent stops moving or the time runs out; returns the seconds taken.
    float Run(float maxSeconds, const std::function<void(glm::vec3)>& each = nullptr) {
        float t = 0.0f;
        int still = 0;
        while (t < maxSeconds && still < 3) {
            agent.Step(mesh, kDt, params);
            t += kDt;
            if (each) {
                each(agent.position());
            }
            still = glm::length(agent.velocity()) < 1e-4f ? still + 1 : 0;
        }
        return t;
    }

    const NavMeshBuildSettings& settings() const { return mesh.settings(); }

    TiledNavMesh mesh;
    NavAgentMotion agent;
    NavAgentMotionParams params;
    const glm::vec3 west{-8.0f, 0.0f, 0.0f};
    const glm::vec3 east{8.0f, 0.0f, 0.0f};
    glm::vec3 start{0.0f};
};

TEST_F(NavAgentMotionTest, AgentWalksToItsDestinationAndStops) {
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent.remainingDistance(mesh), 16.0f, 0.1f);
    const float t = Run(20.0f);
    EXPECT_NEAR(agent.position().x, east.x, 0.05f);
    EXPECT_NEAR(agent.position().z, east.z, 0.05f);
    EXPECT_LT(agent.remainingDistance(mesh), 0.05f);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
    // 16 m at 3.5 m/s, plus speeding up and braking at 8 m/s^2.
    EXPECT_GT(t, 16.0f / params.speed);
    EXPECT_LT(t, 16.0f / params.speed + 1.5f);
}

TEST_F(NavAgentMotionTest, SpeedAndStoppingDistanceShapeTheWalk) {
    struct Case {
        float speed, acceleration, stopping;
        bool braking;
    };
    const Case cases[] = {{3.5f, 8.0f, 0.0f, true},
                          {7.0f, 0.0f, 0.0f, false},
                          {2.0f, 8.0f, 3.0f, true},
                          {5.0f, 20.0f, 1.5f, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(agent.Warp(mesh, west));
        params = {c.speed, c.acceleration, c.stopping, c.braking};
        ASSERT_TRUE(agent.SetDestination(mesh, east));
        float topSpeed = 0.0f;
        Run(30.0f, [&](glm::vec3) { topSpeed = std::max(topSpeed, glm::length(agent.velocity())); });
        EXPECT_NEAR(topSpeed, c.speed, 0.01f) << "speed " << c.speed;
        EXPECT_NEAR(Flat(agent.position(), east), c.stopping, 0.05f) << "stopping " << c.stopping;
    }
}

TEST_F(NavAgentMotionTest, ArrivedAgentRestsUntilPushedBeyondTheSlackOrSentElsewhere) {
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    Run(20.0f);
    ASSERT_TRUE(agent.arrived());
    struct Case {
        const char* what;
        float pushWest;
        glm::vec3 resend;
        float expectedX;
    };
    const Case cases[] = {
        {"small push, rests where pushed", 1.0f, east, east.x - 1.0f},
        {"push beyond the slack, walks back", 3.0f, east, east.x},
        {"same destination again, keeps resting", 0.0f, east + glm::vec3(0.05f, 0, 0), east.x},
        {"new destination, walks", 0.0f, glm::vec3(0.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(agent.Warp(mesh, east));
        ASSERT_TRUE(agent.SetDestination(mesh, east));
        Run(20.0f);
        agent.Nudge(mesh, glm::vec3(-c.pushWest, 0.0f, 0.0f));
        agent.SetDestination(mesh, c.resend);
        Run(20.0f);
        EXPECT_NEAR(agent.position().x, c.expectedX, 0.05f) << c.what;
    }
}

TEST_F(NavAgentMotionTest, ArrivedAgentFollowsATargetThatCreepsAwayAndStops) {
    // An enemy's target edges away a few centimetres at each request, then stands still.
    params.stoppingDistance = 1.0f;
    glm::vec3 target = east;
    ASSERT_TRUE(agent.SetDestination(mesh, target));
    Run(20.0f);
    ASSERT_TRUE(agent.arrived());
    for (int i = 0; i < 60; ++i) {
        target.x -= 0.05f;  // 3 m west in all, every step under the same-spot tolerance
        agent.SetDestination(mesh, target);
        agent.Step(mesh, kDt, params);
    }
    Run(20.0f);
    EXPECT_NEAR(Flat(agent.position(), target), params.stoppingDistance, 0.1f);

    // A new destination inside the stopping distance is reached where the agent stands.
    const glm::vec3 before = agent.position();
    agent.SetDestination(mesh, target + glm::vec3(0.3f, 0.0f, 0.0f));
    Run(5.0f);
    EXPECT_LT(Flat(agent.position(), before), 0.05f);
    EXPECT_TRUE(agent.arrived());
}

TEST_F(NavAgentMotionTest, ADestinationMovedAShortWayAtEveryRequestIsFollowedAndReached) {
    // An enemy asks for its target's position every fourth step while the target walks away.
    struct Case {
        const char* what;
        glm::vec3 (*targetAt)(int request);  // 120 requests
    };
    const Case cases[] = {
        {"walking away east", [](int i) { return glm::vec3(-4.0f + 0.1f * i, 0.0f, 0.0f); }},
        {"circling the agent's way",
         [](int i) {
             const float a = 0.05f * i;
             return glm::vec3(2.0f + 3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(agent.Warp(mesh, west));
        ASSERT_TRUE(agent.SetDestination(mesh, c.targetAt(0))) << c.what;
        const int planned = agent.planCount();
        constexpr int kRequests = 120;
        for (int i = 1; i < kRequests; ++i) {
            ASSERT_TRUE(agent.SetDestination(mesh, c.targetAt(i))) << c.what << " request " << i;
            EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete) << c.what;
            for (int k = 0; k < 4; ++k) {
                agent.Step(mesh, kDt, params);
            }
        }
        // Most requests moved the corridor's end instead of searching again.
        EXPECT_LT(agent.planCount() - planned, kRequests / 4) << c.what;
        Run(20.0f);
        EXPECT_LT(Flat(agent.position(), c.targetAt(kRequests - 1)), 0.05f) << c.what;
    }
}

TEST_F(NavAgentMotionTest, ADestinationMovedAShortWayAcrossAWallIsSearchedForRoundIt) {
    // A thin wall from the south edge to z = 3; the way round it passes its north end.
    mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, -1.0f), glm::vec3(0.05f, 0.5f, 4.0f));
    const glm::vec3 near(-0.7f, 0.0f, 0.0f), across(0.7f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(mesh, near));
    Run(20.0f);
    ASSERT_LT(Flat(agent.position(), near), 0.3f);
    const int planned = agent.planCount();
    ASSERT_TRUE(agent.SetDestination(mesh, across));
    EXPECT_EQ(agent.planCount(), planned + 1);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(agent.remainingDistance(mesh), 6.0f);  // up past z = 3 and back, not through the wall
    bool crossed = false;
    Run(20.0f, [&](glm::vec3 p) { crossed |= std::abs(p.x) < 0.05f && p.z < 3.0f; });
    EXPECT_FALSE(crossed);
    EXPECT_LT(Flat(agent.position(), across), 0.3f);
}

TEST_F(NavAgentMotionTest, ACarveAwayFromTheCorridorKeepsItAndOneAcrossItReplansWithinTheBudget) {
    // A floor wide enough for tiles the agent's way does not cross (tiles are 9.6 m).
    NavMeshInput input;
    input.AddBox(glm::vec3(0.0f, -0.25f, 0.0f), glm::vec3(40.0f, 0.5f, 40.0f));
    ASSERT_TRUE(mesh.Build(input, NavMeshBuildSettings{})) << mesh.error();
    ASSERT_TRUE(agent.Warp(mesh, west));
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    const int planned = agent.planCount();
    Run(0.5f);
    // A box pushed about far from the agent's way, frame after frame.
    const auto far = mesh.AddBoxObstacle(glm::vec3(8.0f, 0.5f, 15.0f), glm::vec3(0.5f));
    ASSERT_NE(far, 0u);
    for (int i = 0; i < 10; ++i) {
        mesh.MoveBoxObstacle(far, glm::vec3(8.0f - 0.3f * i, 0.5f, 15.0f), glm::vec3(0.5f));
        agent.Step(mesh, kDt, params);
    }
    EXPECT_EQ(agent.planCount(), planned);
    // A wall across the way breaks the corridor: the agent replans, but only with budget left.
    mesh.AddBoxObstacle(glm::vec3(3.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 2.0f));
    int budget = 0;
    params.replanBudget = &budget;
    agent.Step(mesh, kDt, params);
    EXPECT_EQ(agent.planCount(), planned);
    budget = 1;
    agent.Step(mesh, kDt, params);
    EXPECT_EQ(agent.planCount(), planned + 1);
    EXPECT_EQ(budget, 0);
    params.replanBudget = nullptr;
    Run(20.0f);
    EXPECT_NEAR(Flat(agent.position(), east), 0.0f, 0.1f);  // round the wall to the end
}

TEST_F(NavAgentMotionTest, CarvesMidWalkLeaveACompleteCorridorThatReachesTheDestination) {
    // Many tiles (9.6 m each): the carves rebuild the agent's own tile or tiles ahead of it,
    // and the agent mends its corridor through the new polygons.
    NavMeshInput input;
    input.AddBox(glm::vec3(0.0f, -0.25f, 0.0f), glm::vec3(40.0f, 0.5f, 40.0f));
    ASSERT_TRUE(mesh.Build(input, NavMeshBuildSettings{})) << mesh.error();
    struct Case {
        const char* what;
        glm::vec3 offset;  // box centre relative to the agent when it is dropped
        glm::vec3 half;
        bool follows;  // the box is pushed along beside the agent every step
    };
    const Case cases[] = {
        {"box dropped beside the agent", glm::vec3(0.0f, 0.5f, 2.0f), glm::vec3(0.5f), false},
        {"wall across the way ahead", glm::vec3(6.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 2.0f), false},
        {"box pushed along beside the agent", glm::vec3(1.0f, 0.5f, 2.0f), glm::vec3(0.5f), true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(agent.Warp(mesh, west));
        ASSERT_TRUE(agent.SetDestination(mesh, east));
        Run(0.5f);
        const int planned = agent.planCount();
        glm::vec3 at = agent.position() + c.offset;
        const auto box = mesh.AddBoxObstacle(at, c.half);
        ASSERT_NE(box, 0u) << c.what;
        bool entered = false, incomplete = false;
        for (int i = 0; i < 600 && Flat(agent.position(), east) > 0.05f; ++i) {
            if (c.follows && i < 120) {
                at = agent.position() + c.offset;
                mesh.MoveBoxObstacle(box, at, c.half);
            }
            agent.Step(mesh, kDt, params);
            const glm::vec3 p = agent.position();
            entered |= std::abs(p.x - at.x) < c.half.x && std::abs(p.z - at.z) < c.half.z;
            incomplete |= agent.pathStatus() != NavMeshPathStatus::PathComplete;
        }
        EXPECT_GT(agent.planCount(), planned) << c.what;
        EXPECT_FALSE(entered) << c.what;
        EXPECT_FALSE(incomplete) << c.what;
        EXPECT_NEAR(Flat(agent.position(), east), 0.0f, 0.1f) << c.what;
        mesh.RemoveObstacle(box);
    }
}

TEST_F(NavAgentMotionTest, NudgeStopsAtTheMeshEdge) {
    agent.Nudge(mesh, glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_LT(agent.position().z, 5.0f - settings().agentRadius + 0.05f);
    EXPECT_GT(agent.position().z, 4.0f);
}

TEST_F(NavAgentMotionTest, AgentGoesRoundAnObstacleWithoutEnteringIt) {
    mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, -1.5f), glm::vec3(0.5f, 0.5f, 4.0f));
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    bool entered = false;
    Run(20.0f, [&](glm::vec3 p) { entered |= std::abs(p.x) < 0.5f && p.z < 2.5f; });
    EXPECT_FALSE(entered);
    EXPECT_NEAR(agent.position().x, east.x, 0.05f);
}

TEST_F(NavAgentMotionTest, ObstacleCuttingTheFloorMidWalkMakesThePathPartialAndRemovingItResumes) {
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    Run(1.0f);
    const auto wall = mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 6.0f));
    Run(20.0f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(agent.position().x, -0.5f);

    mesh.RemoveObstacle(wall);
    Run(20.0f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent.position().x, east.x, 0.05f);
}

TEST_F(NavAgentMotionTest, AgentRebuildsItsCorridorAfterTheMeshIsRebuilt) {
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    Run(1.0f);
    const glm::vec3 before = agent.position();
    NavMeshInput bigger;
    bigger.AddBox(glm::vec3(0.0f, -0.25f, 0.0f), glm::vec3(30.0f, 0.5f, 12.0f));
    ASSERT_TRUE(mesh.Build(bigger, NavMeshBuildSettings{}));
    Run(20.0f);
    EXPECT_GT(agent.position().x, before.x);
    EXPECT_NEAR(agent.position().x, east.x, 0.05f);
}

TEST_F(NavAgentMotionTest, FailedWarpLeavesTheAgentWhereItWas) {
    EXPECT_FALSE(agent.Warp(mesh, glm::vec3(50.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(agent.position(), start);
    EXPECT_TRUE(agent.SetDestination(mesh, east));
}

TEST_F(NavAgentMotionTest, AgentOffTheMeshNeitherPlansNorMoves) {
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    agent.Remove();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.SetDestination(mesh, east));
    NavMeshPath path;
    EXPECT_FALSE(agent.CalculatePath(mesh, east, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    agent.Step(mesh, kDt, params);
    EXPECT_EQ(agent.position(), start);

    NavAgentMotion fresh;
    EXPECT_FALSE(fresh.Warp(mesh, glm::vec3(50.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(fresh.isOnNavMesh());
    EXPECT_FALSE(fresh.SetDestination(mesh, east));
}

TEST_F(NavAgentMotionTest, DestinationOffTheMeshIsRefused) {
    EXPECT_FALSE(agent.SetDestination(mesh, glm::vec3(0.0f, 0.0f, 40.0f)));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    Run(1.0f);
    EXPECT_EQ(agent.position(), start);
}

TEST_F(NavAgentMotionTest, StoppedAgentKeepsItsPathButStaysPut) {
    ASSERT_TRUE(agent.SetDestination(mesh, east));
    agent.SetStopped(true);
    Run(1.0f);
    EXPECT_EQ(agent.position(), start);
    EXPECT_TRUE(agent.hasPath());
    agent.SetStopped(false);
    agent.ResetPath();
    Run(1.0f);
    EXPECT_EQ(agent.position(), start);
}

TEST_F(NavAgentMotionTest, CalculatePathStartsAtTheAgent) {
    NavMeshPath path;
    ASSERT_TRUE(agent.CalculatePath(mesh, east, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(path.corners().front(), west), 0.05f);
    mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 6.0f));
    EXPECT_TRUE(agent.CalculatePath(mesh, east, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

}  // namespace
}  // namespace platform
