#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/WorldTest.h"

namespace platform {
namespace {

float Flat(Vector3 a, Vector3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A level scene, not yet activated, with a 20 x 10 m floor (x -10..10, z -5..5, top at y = 0).
class NavigationSceneTest : public brelka::test::WorldTest {
protected:
    NavigationSceneTest() : level(world().CreateScene("Level", false)) {
        floor = AddBox("Floor", Vector3(0.0f, -0.25f, 0.0f), Vector3(20.0f, 0.5f, 10.0f), true);
    }

    NavMeshSource* AddBox(const std::string& name, Vector3 position, Vector3 size, bool walkable,
                          Scene* scene = nullptr) {
        GameObject* go = world().CreateGameObject(name, scene ? scene : &level);
        go->transform()->SetPosition(position);
        auto* source = go->AddComponent<NavMeshSource>();
        source->size = size;
        source->walkable = walkable;
        return source;
    }

    // A carving wall across the whole floor depth at x = 0.
    NavMeshObstacle* AddWall() {
        GameObject* go = world().CreateGameObject("Wall");
        go->transform()->SetPosition(Vector3(0.0f, 0.5f, 0.0f));
        auto* obstacle = go->AddComponent<NavMeshObstacle>();
        obstacle->size = Vector3(1.0f, 1.0f, 12.0f);
        return obstacle;
    }

    NavMeshAgent* AddAgent(Vector3 at, Scene* scene = nullptr) {
        GameObject* go = world().CreateGameObject("Agent", scene);
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    NavigationSystem& nav() { return NavigationSystem::Of(world()); }
    NavMeshPathStatus PathAcross() {
        nav().CalculatePath(west, east, path);
        return path.status();
    }

    Scene& level;
    NavMeshSource* floor = nullptr;
    NavMeshPath path;
    const Vector3 west{-8.0f, 0.0f, 0.0f};
    const Vector3 east{8.0f, 0.0f, 0.0f};
};

TEST_F(NavigationSceneTest, ActivatingASceneBuildsTheMeshFromItsSources) {
    EXPECT_FALSE(nav().mesh().built());
    world().ActivateScene(level);
    ASSERT_TRUE(nav().mesh().built());
    EXPECT_EQ(nav().buildCount(), 1);
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);

    // A scene without navigation geometry (a user-interface scene) leaves the mesh alone.
    world().CreateScene("UI");
    EXPECT_EQ(nav().buildCount(), 1);

    // The next level replaces the mesh: the old floor is gone, the new one is there.
    world().UnloadSceneImmediate(level);
    Scene& next = world().CreateScene("Next", false);
    AddBox("Floor2", Vector3(0.0f, -0.25f, 30.0f), Vector3(10.0f, 0.5f, 10.0f), true, &next);
    world().ActivateScene(next);
    EXPECT_EQ(nav().buildCount(), 2);
    EXPECT_FALSE(nav().CalculatePath(west, east, path));
    EXPECT_TRUE(nav().CalculatePath(Vector3(-3, 0, 28), Vector3(3, 0, 32), path));
}

TEST_F(NavigationSceneTest, SourceShapesAndBlockingSourcesShapeTheFloor) {
    // A walkable ramp-free mesh island east of the floor, joined by nothing.
    GameObject* island = world().CreateGameObject("Island", &level);
    island->transform()->SetPosition(Vector3(14.0f, 0.0f, 0.0f));
    auto* mesh = island->AddComponent<NavMeshSource>();
    mesh->shape = NavMeshSourceShape::Mesh;
    mesh->vertices = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    // A blocking pillar row through the middle with one gap at the north edge.
    AddBox("Pillars", Vector3(0.0f, 1.0f, -1.0f), Vector3(1.0f, 2.0f, 8.0f), false);
    world().ActivateScene(level);

    ASSERT_TRUE(nav().CalculatePath(west, Vector3(14.0f, 0.0f, 0.0f), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial) << "the island is not joined to the floor";
    ASSERT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Length(), 17.0f) << "the path goes round the blocking box";
    EXPECT_EQ(nav().CalculatePath(Vector3(13, 0, 1), Vector3(15, 0, -1), path), true);
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationSceneTest, CarvingObstacleCutsTheFloorWhileEnabledAndActive) {
    world().ActivateScene(level);
    NavMeshObstacle* wall = AddWall();
    EXPECT_TRUE(wall->isCarved());
    struct Step {
        const char* what;
        void (*act)(NavMeshObstacle*);
        NavMeshPathStatus expected;
    };
    const Step steps[] = {
        {"enabled", [](NavMeshObstacle*) {}, NavMeshPathStatus::PathPartial},
        {"disabled", [](NavMeshObstacle* o) { o->SetEnabled(false); }, NavMeshPathStatus::PathComplete},
        {"enabled again", [](NavMeshObstacle* o) { o->SetEnabled(true); }, NavMeshPathStatus::PathPartial},
        {"object inactive", [](NavMeshObstacle* o) { o->gameObject()->SetActive(false); },
         NavMeshPathStatus::PathComplete},
        {"object active", [](NavMeshObstacle* o) { o->gameObject()->SetActive(true); },
         NavMeshPathStatus::PathPartial},
        {"carving off", [](NavMeshObstacle* o) { o->carving = false; }, NavMeshPathStatus::PathComplete},
        {"carving on", [](NavMeshObstacle* o) { o->carving = true; }, NavMeshPathStatus::PathPartial},
    };
    for (const Step& s : steps) {
        s.act(wall);
        Frames(1);
        EXPECT_EQ(PathAcross(), s.expected) << s.what;
    }
    world().Destroy(wall);
    Frames(1);
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathComplete) << "destroyed";
    EXPECT_EQ(nav().mesh().obstacleCount(), 0);
}

TEST_F(NavigationSceneTest, ObstacleEnabledBeforeTheMeshCarvesItOnceBuilt) {
    // Its size is set after it was enabled: the build takes the box as it is by then.
    NavMeshObstacle* wall = AddWall();
    EXPECT_FALSE(wall->isCarved());
    world().ActivateScene(level);
    EXPECT_TRUE(wall->isCarved());
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavigationSceneTest, ObstacleCarveFollowsItsTransform) {
    world().ActivateScene(level);
    NavMeshObstacle* wall = AddWall();
    Transform* t = wall->transform();
    struct Case {
        const char* what;
        Vector3 position, euler, scale, size;
        NavMeshPathStatus expected;
    };
    const Case cases[] = {
        {"across", {0, 0.5f, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 12}, NavMeshPathStatus::PathPartial},
        {"turned along the path",
         {0, 0.5f, 0},
         {0, 90, 0},
         {1, 1, 1},
         {1, 1, 12},
         NavMeshPathStatus::PathComplete},
        {"turned 45 degrees",
         {0, 0.5f, 0},
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 16},
         NavMeshPathStatus::PathPartial},
        {"moved off the floor",
         {0, 0.5f, 20},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 12},
         NavMeshPathStatus::PathComplete},
        {"small but scaled up",
         {0, 0.5f, 0},
         {0, 0, 0},
         {1, 1, 12},
         {1, 1, 1},
         NavMeshPathStatus::PathPartial},
        {"shrunk by its size",
         {0, 0.5f, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 4},
         NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        t->SetPosition(c.position);
        t->SetEulerAngles(c.euler);
        t->SetLocalScale(c.scale);
        wall->size = c.size;
        Frames(NavigationSystem::kCarveLagFrames);
        EXPECT_EQ(PathAcross(), c.expected) << c.what;
    }
}

TEST_F(NavigationSceneTest, AMovingBoxIsCarvedAFewFramesLateWithinTheTileBudgetAndCompletelyWhereItStops) {
    floor->size = Vector3(40.0f, 0.5f, 40.0f);  // tiles of 9.6 m; the box stays in one row of them
    world().ActivateScene(level);
    GameObject* go = world().CreateGameObject("Crate");
    std::vector<Vector3> at{Vector3(-15.0f, 0.5f, 4.0f)};
    go->transform()->SetPosition(at.back());
    NavMeshObstacle* crate = go->AddComponent<NavMeshObstacle>();
    // The carve is 2 m wide (the box and the agent radius); moves of 2.5 m never overlap.
    auto carved = [&](Vector3 p) {
        Vector3 hit;
        return !nav().SamplePosition(Vector3(p.x, 0.0f, p.z), 0.2f, hit);
    };
    auto newestCarved = [&]() {
        int newest = -1;
        for (int j = 0; j < static_cast<int>(at.size()); ++j) {
            if (carved(at[static_cast<size_t>(j)])) {
                EXPECT_EQ(newest, -1) << "two places carved at once, " << newest << " and " << j;
                newest = j;
            }
        }
        return newest;
    };
    ASSERT_EQ(newestCarved(), 0) << "enabling carves at once";
    TiledNavMesh& mesh = nav().mesh();
    const long builds = mesh.tileBuildCount();
    constexpr int kFrames = 12;
    for (int f = 1; f <= kFrames; ++f) {
        at.push_back(at.back() + Vector3(2.5f, 0.0f, 0.0f));
        go->transform()->SetPosition(at.back());
        Frames(1);
        const int j = newestCarved();
        EXPECT_GE(j, f - NavigationSystem::kCarveLagFrames) << "frame " << f;
    }
    // Carving every move would rebuild at least one tile a frame (most moves touch two or more).
    static_assert(NavigationSystem::kCarveTilesPerFrame < 1.0f);
    EXPECT_LT(mesh.tileBuildCount() - builds, kFrames);
    // Stopped: carved where it stands, nowhere else.
    Frames(NavigationSystem::kCarveLagFrames);
    EXPECT_EQ(newestCarved(), kFrames);
    EXPECT_EQ(mesh.queuedMoveCount(), 0);

    // A move still waiting is dropped by disabling, and enabling carves at once where it is now.
    at.push_back(Vector3(0.0f, 0.5f, 7.0f));
    go->transform()->SetPosition(at.back());
    Frames(1);
    at.push_back(at.back() + Vector3(2.5f, 0.0f, 0.0f));
    go->transform()->SetPosition(at.back());
    Frames(1);
    crate->SetEnabled(false);
    EXPECT_EQ(newestCarved(), -1);
    crate->SetEnabled(true);
    EXPECT_EQ(newestCarved(), kFrames + 2);
}

TEST_F(NavigationSceneTest, AgentReachesItsDestinationFacingItsWay) {
    NavMeshAgent* agent = AddAgent(west, &level);
    world().ActivateScene(level);
    ASSERT_TRUE(agent->isOnNavMesh()) << "placed when its scene's mesh was built";
    ASSERT_TRUE(agent->SetDestination(east));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    Seconds(1.0);
    EXPECT_GT(agent->transform()->forward().x, 0.9f);
    Seconds(6.0);
    EXPECT_LT(Flat(agent->transform()->position(), east), 0.05f);
    EXPECT_LT(agent->remainingDistance(), 0.05f);
    EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
}

TEST_F(NavigationSceneTest, AgentStopsAtACutFloorAndGoesOnWhenTheObstacleIsDisabled) {
    world().ActivateScene(level);
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->SetDestination(east));
    Seconds(0.5);
    NavMeshObstacle* wall = AddWall();
    Seconds(6.0);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(agent->transform()->position().x, -0.5f);
    EXPECT_TRUE(agent->CalculatePath(east, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);

    wall->SetEnabled(false);
    Seconds(6.0);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(agent->transform()->position(), east), 0.05f);
}

TEST_F(NavigationSceneTest, AgentPathCallsFollowTheAgentsState) {
    world().ActivateScene(level);
    NavMeshAgent* agent = AddAgent(west);
    struct Case {
        const char* what;
        Vector3 target;
        bool enabled;
        bool expectedResult;
        NavMeshPathStatus expectedStatus;
    };
    const Case cases[] = {
        {"reachable", east, true, true, NavMeshPathStatus::PathComplete},
        {"off the mesh", Vector3(0, 0, 40), true, false, NavMeshPathStatus::PathInvalid},
        {"agent disabled", east, false, false, NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        agent->SetEnabled(c.enabled);
        path.ClearCorners();
        EXPECT_EQ(agent->CalculatePath(c.target, path), c.expectedResult) << c.what;
        EXPECT_EQ(path.status(), c.expectedStatus) << c.what;
        EXPECT_EQ(agent->SetDestination(c.target), c.expectedResult) << c.what;
        EXPECT_EQ(agent->Warp(west), c.enabled) << c.what;
    }
    // Disabled, it stays where it was left and does not move.
    const Vector3 before = agent->transform()->position();
    Seconds(1.0);
    EXPECT_EQ(agent->transform()->position(), before);
}

// A destination's corridor is searched later in the frame; whatever the frame does with the
// agent after asking must end as if the search had been made at the asking.
TEST_F(NavigationSceneTest, WhatFollowsADestinationInTheSameFrameActsOnItsPath) {
    world().ActivateScene(level);
    struct Case {
        const char* what;
        void (*after)(NavMeshAgent&);
        bool hasPath;
        Vector3 heading;  // where it walks in the next frames; west: it stands
    };
    const Case cases[] = {
        {"nothing", [](NavMeshAgent&) {}, true, Vector3(8, 0, 0)},
        {"a second destination", [](NavMeshAgent& a) { a.SetDestination(Vector3(-8, 0, 4)); }, true,
         Vector3(-8, 0, 4)},
        {"a destination off the mesh", [](NavMeshAgent& a) { a.SetDestination(Vector3(0, 0, 40)); }, false,
         Vector3(-8, 0, 0)},
        {"a reset", [](NavMeshAgent& a) { a.ResetPath(); }, false, Vector3(-8, 0, 0)},
        {"a warp", [](NavMeshAgent& a) { a.Warp(Vector3(-8, 0, 0)); }, false, Vector3(-8, 0, 0)},
        {"a path read, then a reset",
         [](NavMeshAgent& a) {
             (void)a.hasPath();
             a.ResetPath();
         },
         false, Vector3(-8, 0, 0)},
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = AddAgent(west);
        ASSERT_TRUE(agent->SetDestination(east)) << c.what;
        c.after(*agent);
        Frames(1);
        EXPECT_EQ(agent->hasPath(), c.hasPath) << c.what;
        Seconds(0.5);
        const Vector3 at = agent->transform()->position();
        if (c.heading == west) {
            EXPECT_LT(Flat(at, west), 0.05f) << c.what;
        } else {
            EXPECT_LT(Flat(at, c.heading), Flat(west, c.heading) - 0.5f) << c.what;
            EXPECT_EQ(agent->destination(), c.heading) << c.what;
        }
        agent->gameObject()->SetActive(false);
    }
}

TEST_F(NavigationSceneTest, WarpAndOutsideMovesRelocateTheAgent) {
    world().ActivateScene(level);
    NavMeshAgent* agent = AddAgent(west);
    agent->baseOffset = 1.0f;
    ASSERT_TRUE(agent->Warp(Vector3(2.0f, 0.0f, 3.0f)));
    EXPECT_LT(Flat(agent->transform()->position(), Vector3(2, 0, 3)), 1e-3f);
    EXPECT_NEAR(agent->transform()->position().y - agent->nextPosition().y, 1.0f, 1e-4f);
    EXPECT_FALSE(agent->Warp(Vector3(0.0f, 0.0f, 50.0f)));
    EXPECT_LT(Flat(agent->transform()->position(), Vector3(2, 0, 3)), 1e-3f);

    // A script moving the transform mid-walk: the agent walks on from there.
    ASSERT_TRUE(agent->SetDestination(east));
    Frames(2);
    agent->transform()->SetPosition(Vector3(5.0f, 1.0f, -3.0f));
    Frames(1);
    EXPECT_LT(Flat(agent->nextPosition(), Vector3(5, 0, -3)), 0.1f);
    Seconds(3.0);
    EXPECT_LT(Flat(agent->transform()->position(), east), 0.05f);

    // A small push (a physics contact, say) slides it and it walks on to its destination.
    ASSERT_TRUE(agent->Warp(west));
    ASSERT_TRUE(agent->SetDestination(east));
    Seconds(1.0);
    const Vector3 pushed = agent->transform()->position() + Vector3(0.0f, 0.0f, 0.5f);
    agent->transform()->SetPosition(pushed);
    Frames(1);
    EXPECT_NEAR(agent->nextPosition().z, 0.5f, 0.05f);
    EXPECT_TRUE(agent->hasPath());
    Seconds(6.0);
    EXPECT_LT(Flat(agent->transform()->position(), east), 0.05f);
}

TEST_F(NavigationSceneTest, SeparatingAgentsSharingADestinationStandApart) {
    world().ActivateScene(level);
    for (bool separation : {true, false}) {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            NavMeshAgent* a = AddAgent(Vector3(-8.0f, 0.0f, -3.0f + i));
            a->separation = separation;
            agents.push_back(a);
        }
        // Into the north-east corner: the crowd presses against the mesh edge there.
        const Vector3 corner(9.5f, 0.0f, 4.5f);
        for (NavMeshAgent* a : agents) {
            ASSERT_TRUE(a->SetDestination(corner));
        }
        Seconds(10.0);
        float closest = 1e9f;
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vector3 p = agents[i]->transform()->position();
            EXPECT_LE(std::abs(p.x), 10.0f - 0.45f) << "stays on the mesh";
            EXPECT_LE(std::abs(p.z), 5.0f - 0.45f) << "stays on the mesh";
            EXPECT_LT(Flat(p, corner), 3.0f) << "settles round the destination";
            EXPECT_EQ(glm::length(agents[i]->velocity()), 0.0f) << "at rest";
            for (size_t j = i + 1; j < agents.size(); ++j) {
                closest = std::min(closest, Flat(p, agents[j]->transform()->position()));
            }
        }
        if (separation) {
            EXPECT_GT(closest, 0.8f);
        } else {
            EXPECT_LT(closest, 0.05f);
        }
        for (NavMeshAgent* a : agents) {
            world().Destroy(a->gameObject());
        }
        Frames(1);
    }
}

TEST_F(NavigationSceneTest, AgentsSpawnedOnOneSpotSeparate) {
    world().ActivateScene(level);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i)
        agents.push_back(AddAgent(Vector3(2.0f, 0.0f, 1.0f)));
    Seconds(3.0);
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(agents[i]->transform()->position(), agents[j]->transform()->position()), 0.8f)
                << i << " and " << j;
}

TEST_F(NavigationSceneTest, WarpWhileInactiveTakesEffectWhenTheObjectIsActivated) {
    world().ActivateScene(level);
    NavMeshAgent* agent = AddAgent(west);
    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->Warp(Vector3(3.0f, 0.0f, 2.0f)));
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->gameObject()->SetActive(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(agent->nextPosition(), Vector3(3, 0, 2)), 1e-3f);
    EXPECT_TRUE(agent->SetDestination(east));
}

TEST_F(NavigationSceneTest, ExplicitTrianglesBuildAndFailuresAreLogged) {
    NavMeshInput extra;
    extra.AddTriangles({{20, 0, -2}, {20, 0, 2}, {24, 0, 2}, {24, 0, -2}}, {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(nav().BuildNavMesh(extra));
    EXPECT_TRUE(nav().CalculatePath(Vector3(21, 0, 0), Vector3(23, 0, 1), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    Vector3 hit;
    EXPECT_TRUE(nav().SamplePosition(Vector3(22, 0.5f, 0), 1.0f, hit));
    EXPECT_NEAR(hit.x, 22.0f, 1e-3f);
    EXPECT_FALSE(nav().SamplePosition(Vector3(22, 0.5f, 5), 1.0f, hit));

    NavMeshBuildSettings bad;
    bad.cellSize = 0.0f;
    nav().SetBuildSettings(bad);
    EXPECT_FALSE(nav().BuildNavMesh());
    EXPECT_TRUE(console().Contains("NavMesh build failed", LogType::Error));
    EXPECT_FALSE(nav().CalculatePath(Vector3(21, 0, 0), Vector3(23, 0, 1), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

}  // namespace
}  // namespace platform
