/*
 * Builds tiled navigation meshes from box and triangle input, asks them for paths and nearest
 * spots, and carves obstacles into them at run time. The fixture tests start from a mesh already
 * built over a flat floor and ask mostly for the path from x = -8 to x = 8, so a wall over the
 * full depth shows as a partial path and its removal as a complete one. The tests without the
 * fixture build their own mesh, because they need obstacles, settings or geometry in place before
 * the first Build. Where a build is meant to fail, they check the reason in the error text and
 * that a later path query still answers with PathInvalid.
 */
#include "platform/navigation/TiledNavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/navigation/NavMeshInput.h"

namespace platform {
namespace {

// A flat 20 x 10 m floor from x = -10 to 10, z = -5 to 5, top at y = 0.
NavMeshInput FloorInput() {
    NavMeshInput input;
    // AddBox takes a centre and full sizes: a height of 0.5 round y = -0.25 puts the top at 0.
    // AddBoxObstacle, used further down, takes half sizes instead.
    input.AddBox(glm::vec3(0.0f, -0.25f, 0.0f), glm::vec3(20.0f, 0.5f, 10.0f));
    return input;
}

class TiledNavMeshTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the fixture tests can rely on a
    // built mesh.
    void SetUp() override { ASSERT_TRUE(mesh.Build(FloorInput(), settings)) << mesh.error(); }

    // Overwrites the shared path, so corners and length must be read before the next call.
    NavMeshPathStatus PathAcross() { return mesh.CalculatePath(west, east, path); }

    NavMeshBuildSettings settings;
    TiledNavMesh mesh;
    NavMeshPath path;
    const glm::vec3 west{-8.0f, 0.0f, 0.0f};
    const glm::vec3 east{8.0f, 0.0f, 0.0f};
};

TEST_F(TiledNavMeshTest, FloorBuildsIntoSeveralTilesWithPolygons) {
    EXPECT_TRUE(mesh.built());
    EXPECT_GT(mesh.tileCount(), 1);
    EXPECT_GT(mesh.polyCount(), 0);
}

TEST_F(TiledNavMeshTest, PathAcrossOpenFloorIsCompleteAndStraight) {
    ASSERT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 2u);
    EXPECT_NEAR(path.corners().front().x, west.x, 0.05f);
    EXPECT_NEAR(path.corners().back().x, east.x, 0.05f);
    // From -8 to 8 is 16 m; a detour would make the path longer.
    EXPECT_NEAR(path.Length(), 16.0f, 0.1f);
}

TEST_F(TiledNavMeshTest, WallAcrossTheFloorMakesThePathPartialUntilRemoved) {
    // Spans the whole floor depth: nothing goes round it.
    const auto wall = mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 6.0f));
    ASSERT_NE(wall, 0u);
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathPartial);
    // The partial path stops on the near side, short of the carved band (wall plus agent radius).
    ASSERT_FALSE(path.corners().empty());
    // The wall's near face is at x = -0.5 and the radius pushes the limit further back; 0.25 m is
    // slack. With a radius of 0.5 the last corner would have to lie below -0.75.
    EXPECT_LT(path.corners().back().x, -0.5f - settings.agentRadius + 0.25f);

    EXPECT_TRUE(mesh.RemoveObstacle(wall));
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);
    // The id is spent after the first removal, so a second one must report failure.
    EXPECT_FALSE(mesh.RemoveObstacle(wall));
}

TEST_F(TiledNavMeshTest, WallWithAGapLeavesAPathRoundIt) {
    // Covers z from -5.5 to 2.5, which leaves the floor open between 2.5 and its edge at 5.
    mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, -1.5f), glm::vec3(0.5f, 0.5f, 4.0f));
    ASSERT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);
    // Going round the wall's end at z = 2.5 takes at least 2 * sqrt(8 * 8 + 2.5 * 2.5), about
    // 16.76 m, against 16 m straight.
    EXPECT_GT(path.Length(), 16.5f);
    bool wentThroughGap = false;
    for (const glm::vec3& c : path.corners()) {
        wentThroughGap |= c.z > 2.4f;
    }
    EXPECT_TRUE(wentThroughGap);
}

TEST_F(TiledNavMeshTest, ObstacleIsWidenedByTheAgentRadius) {
    // A thin post next to the straight line: the corridor must pass it, on either side, by the
    // agent radius at least.
    const glm::vec3 post(0.0f, 0.5f, 0.4f), half(0.2f, 0.5f, 0.2f);
    mesh.AddBoxObstacle(post, half);
    ASSERT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);
    const auto& c = path.corners();
    int crossings = 0;
    for (size_t i = 1; i < c.size(); ++i) {
        // A positive product means both corners lie on the same side of the post's x, so this
        // segment does not pass it.
        if ((c[i - 1].x - post.x) * (c[i].x - post.x) > 0.0f) {
            continue;
        }
        // The fraction of the segment at which x equals the post's x. From (-2, z 0) to (6, z 1),
        // t is 2 / 8 = 0.25 and the path passes at z = 0.25.
        const float t = (post.x - c[i - 1].x) / (c[i].x - c[i - 1].x);
        const float z = c[i - 1].z + t * (c[i].z - c[i - 1].z);
        // The distance is taken from the post's centre, hence the added half width; 0.05 m is
        // slack.
        EXPECT_GT(std::abs(z - post.z), half.z + settings.agentRadius - 0.05f) << "passes at z " << z;
        ++crossings;
    }
    // Without this count the test would also pass if no segment had been measured.
    EXPECT_EQ(crossings, 1);
}

TEST_F(TiledNavMeshTest, ObstacleCarvesTheFloorItStandsOnOrLiesIn) {
    struct Case {
        const char* name;
        float centerY, halfY;
        NavMeshPathStatus expected;
    };
    // The heights covered are 0 to 1, -0.05 to 0.05, 0.1 to 1.1, 1.25 to 1.75 and 2.5 to 3.5. The
    // fourth row leaves 1.25 m of headroom and must block; the last leaves 2.5 m and must not.
    const Case cases[] = {
        {"standing on the floor", 0.5f, 0.5f, NavMeshPathStatus::PathPartial},
        {"thin plate in the floor", 0.0f, 0.05f, NavMeshPathStatus::PathPartial},
        {"resting a little above it", 0.6f, 0.5f, NavMeshPathStatus::PathPartial},
        {"beam lower than an agent", 1.5f, 0.25f, NavMeshPathStatus::PathPartial},
        {"beam above the agents' heads", 3.0f, 0.5f, NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        const auto id = mesh.AddBoxObstacle(glm::vec3(0.0f, c.centerY, 0.0f), glm::vec3(0.5f, c.halfY, 6.0f));
        EXPECT_EQ(PathAcross(), c.expected) << c.name;
        // The next row needs an uncut floor; a wall left behind would spoil the row that expects a
        // complete path.
        mesh.RemoveObstacle(id);
    }
}

TEST_F(TiledNavMeshTest, RotatedWallBlocksAtItsTurnedExtent) {
    // A long wall along x, turned 90 degrees, lies along z and cuts the floor in two.
    const auto wall =
        mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(6.0f, 0.5f, 0.3f), glm::half_pi<float>());
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathPartial);
    // Unturned it runs along the path and blocks nothing.
    EXPECT_TRUE(mesh.MoveBoxObstacle(wall, glm::vec3(0.0f, 0.5f, 3.5f), glm::vec3(6.0f, 0.5f, 0.3f)));
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathComplete);
}

TEST_F(TiledNavMeshTest, LargeObstacleSpanningManyTilesStillCarvesEverywhere) {
    // Small tiles: one box over the whole floor touches more tiles than Detour carves for one
    // obstacle.
    settings.tileSize = 16;
    // SetUp has already built with the default tile size, so the new one takes effect through this
    // second Build.
    ASSERT_TRUE(mesh.Build(FloorInput(), settings));
    // Guards the premise: with fewer tiles the box would not exceed Detour's limit for one
    // obstacle.
    ASSERT_GT(mesh.tileCount(), 8);
    ASSERT_NE(mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(9.0f, 0.5f, 6.0f)), 0u);
    NavMeshPath p;
    // Points on the remaining 1 m rim at both ends are separated by the box.
    EXPECT_EQ(mesh.CalculatePath(glm::vec3(-9.7f, 0, 0), glm::vec3(9.7f, 0, 0), p),
              NavMeshPathStatus::PathInvalid);
}

TEST_F(TiledNavMeshTest, EndpointsOffTheMeshGiveAnInvalidPath) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {"target far outside", west, glm::vec3(40.0f, 0.0f, 0.0f)},
        {"start far outside", glm::vec3(0.0f, 0.0f, 30.0f), east},
        {"target high above", west, glm::vec3(0.0f, 10.0f, 0.0f)},
        {"target not a number", west, glm::vec3(std::nanf(""), 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        // The returned status and the one kept in the path must agree, and a failed query must
        // leave no corners to follow.
        EXPECT_EQ(mesh.CalculatePath(c.from, c.to, path), NavMeshPathStatus::PathInvalid) << c.name;
        EXPECT_TRUE(path.corners().empty()) << c.name;
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid) << c.name;
    }
}

TEST_F(TiledNavMeshTest, TargetJustOffTheEdgeSnapsToTheMesh) {
    ASSERT_EQ(mesh.CalculatePath(west, glm::vec3(8.0f, 0.0f, 6.0f), path), NavMeshPathStatus::PathComplete);
    // The target lies 1 m beyond the floor's edge at z = 5, so the path has to end at the snapped
    // point and not at the one asked for.
    EXPECT_LT(path.corners().back().z, 5.0f);
}

// The same spot asked again in a row is answered from memory: each row asks a first question,
// changes something, asks a second, and the second answer must be the one a fresh mesh in the
// same state would give.
TEST_F(TiledNavMeshTest, ARepeatedNearestSpotQuestionGetsTheAnswerOfTheMeshAsItIsNow) {
    const glm::vec3 mid{0.0f, 1.5f, 0.0f};  // above the floor, within the default box
    const glm::vec3 extents = settings.queryHalfExtents;
    struct Case {
        const char* name;
        glm::vec3 second;
        glm::vec3 secondExtents;
        bool carveBetween;    // a wall over the spot between the two questions
        bool rebuildBetween;  // the whole mesh built again in between
    };
    // The rows aim at a remembered answer being reused wrongly. A half height of 1 from y = 1.5
    // reaches down to 0.5 and misses the floor, so the earlier hit must not come back; from y = 3
    // a half height of 4 reaches -1 and finds it.
    const Case cases[] = {
        {"the same spot twice", mid, extents, false, false},
        {"another spot", {3.0f, 0.0f, 1.0f}, extents, false, false},
        {"a spot one bit away", {std::nextafter(0.0f, 1.0f), 1.5f, 0.0f}, extents, false, false},
        {"the same spot in a box too low to reach the floor", mid, {2.0f, 1.0f, 2.0f}, false, false},
        {"a spot out of reach of the default box", {0.0f, 3.0f, 0.0f}, extents, false, false},
        {"that spot in a taller box", {0.0f, 3.0f, 0.0f}, {2.0f, 4.0f, 2.0f}, false, false},
        {"the same spot after a carve over it", mid, extents, true, false},
        {"the same spot after a rebuild", mid, extents, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiledNavMesh asked;
        ASSERT_TRUE(asked.Build(FloorInput(), settings));
        // Goes through the same changes but is not asked the first question, so it has no earlier
        // answer to repeat.
        TiledNavMesh fresh;
        ASSERT_TRUE(fresh.Build(FloorInput(), settings));
        TiledNavMesh::Location first, again, expected;
        ASSERT_TRUE(asked.FindNearest(mid, extents, first));
        for (TiledNavMesh* m : {&asked, &fresh}) {
            if (c.carveBetween) {
                // Covers x from -0.5 to 0.5, right under the spot, so the nearest point has to
                // move aside.
                m->AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 6.0f));
            }
            if (c.rebuildBetween) {
                // Built again from a floor moved up: a rebuild changes every answer.
                NavMeshInput raised;
                // The floor's top rises from y = 0 to 0.5.
                raised.AddBox(glm::vec3(0.0f, 0.25f, 0.0f), glm::vec3(20.0f, 0.5f, 10.0f));
                ASSERT_TRUE(m->Build(raised, settings));
            }
        }
        const bool found = asked.FindNearest(c.second, c.secondExtents, again);
        ASSERT_EQ(found, fresh.FindNearest(c.second, c.secondExtents, expected));
        EXPECT_EQ(again.poly, expected.poly);
        EXPECT_EQ(again.position, expected.position);
        // If the change left the nearest spot where it was, an outdated answer would pass
        // unnoticed.
        if (c.carveBetween || c.rebuildBetween) {
            EXPECT_NE(again.position, first.position) << "the change moves the nearest spot";
        }
    }
}

TEST_F(TiledNavMeshTest, ObstaclesSurviveARebuild) {
    mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 6.0f));
    const auto before = mesh.revision();
    ASSERT_TRUE(mesh.Build(FloorInput(), settings));
    // The revision must grow with a rebuild even though floor, settings and obstacles are the
    // same.
    EXPECT_GT(mesh.revision(), before);
    EXPECT_EQ(PathAcross(), NavMeshPathStatus::PathPartial);
}

TEST(TiledNavMeshBuild, ObstacleAddedBeforeTheFirstBuildIsCarvedByIt) {
    TiledNavMesh mesh;
    const auto wall = mesh.AddBoxObstacle(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 6.0f));
    EXPECT_NE(wall, 0u);
    ASSERT_TRUE(mesh.Build(FloorInput(), NavMeshBuildSettings{}));
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath(glm::vec3(-8, 0, 0), glm::vec3(8, 0, 0), path),
              NavMeshPathStatus::PathPartial);
}

TEST(TiledNavMeshBuild, BadSettingsFailWithAReason) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. Each row spoils a
        // single default setting, so the failure can be put down to that one.
        void (*change)(NavMeshBuildSettings&);
        const char* expected;
    };
    const Case cases[] = {
        {"zero cell size", [](NavMeshBuildSettings& s) { s.cellSize = 0; }, "cell size"},
        {"negative radius", [](NavMeshBuildSettings& s) { s.agentRadius = -1; }, "agent radius"},
        {"vertical slope", [](NavMeshBuildSettings& s) { s.agentMaxSlope = 90; }, "slope"},
        {"tile too large", [](NavMeshBuildSettings& s) { s.tileSize = 250; }, "tile size"},
        {"no obstacle slots", [](NavMeshBuildSettings& s) { s.maxObstacles = 0; }, "obstacles"},
    };
    for (const Case& c : cases) {
        NavMeshBuildSettings settings;
        c.change(settings);
        TiledNavMesh mesh;
        EXPECT_FALSE(mesh.Build(FloorInput(), settings)) << c.name;
        EXPECT_FALSE(mesh.built()) << c.name;
        EXPECT_NE(mesh.error().find(c.expected), std::string::npos) << c.name << ": " << mesh.error();
        NavMeshPath path;
        EXPECT_EQ(mesh.CalculatePath(glm::vec3(0), glm::vec3(1, 0, 0), path), NavMeshPathStatus::PathInvalid);
    }
}

TEST(TiledNavMeshBuild, BadGeometryFailsWithAReason) {
    struct Case {
        const char* name;
        glm::vec3 farCorner;
        const char* expected;
    };
    // The huge triangle has finite corners, so it has to be refused for the number of tiles it
    // would need.
    const Case cases[] = {
        {"not a number", glm::vec3(std::nanf(""), 0, 0), "finite"},
        {"infinite", glm::vec3(INFINITY, 0, 0), "finite"},
        {"a thousand kilometres wide", glm::vec3(1.0e6f, 0, 1.0e6f), "tiles"},
    };
    for (const Case& c : cases) {
        NavMeshInput input = FloorInput();
        // The triangle joins a good floor: one bad corner must fail the whole build.
        input.AddTriangles({glm::vec3(0), c.farCorner, glm::vec3(1, 0, 0)}, {0, 1, 2});
        TiledNavMesh mesh;
        EXPECT_FALSE(mesh.Build(input, NavMeshBuildSettings{})) << c.name;
        EXPECT_FALSE(mesh.built()) << c.name;
        EXPECT_NE(mesh.error().find(c.expected), std::string::npos) << c.name << ": " << mesh.error();
        NavMeshPath path;
        EXPECT_EQ(mesh.CalculatePath(glm::vec3(0), glm::vec3(1, 0, 0), path), NavMeshPathStatus::PathInvalid);
    }
}

TEST(TiledNavMeshBuild, GeometryWithoutWalkableFloorGivesAnEmptyMesh) {
    struct Case {
        const char* name;
        NavMeshInput input;
    };
    Case cases[3] = {{"nothing", {}}, {"blocking box", {}}, {"floor facing down", {}}};
    cases[1].input.AddBox(glm::vec3(0), glm::vec3(10, 1, 10), /*walkable=*/false);
    // Wound this way, the triangles have normals pointing to -y: (10, 0, 0) x (10, 0, 10) gives
    // (0, -100, 0).
    cases[2].input.AddTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    for (Case& c : cases) {
        TiledNavMesh mesh;
        // Having nothing to walk on is a successful build with zero polygons, not an error.
        ASSERT_TRUE(mesh.Build(c.input, NavMeshBuildSettings{})) << c.name << ": " << mesh.error();
        EXPECT_EQ(mesh.polyCount(), 0) << c.name;
        NavMeshPath path;
        EXPECT_EQ(mesh.CalculatePath(glm::vec3(0, 0.5f, 0), glm::vec3(1, 0.5f, 0), path),
                  NavMeshPathStatus::PathInvalid)
            << c.name;
    }
}

TEST(TiledNavMeshBuild, BlockingGeometryCutsTheFloor) {
    NavMeshInput input = FloorInput();
    // The size is 12 m deep against the floor's 10 m, so there is no way round. Being not
    // walkable, its top adds no floor either.
    input.AddBox(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(1.0f, 2.0f, 12.0f), /*walkable=*/false);
    TiledNavMesh mesh;
    ASSERT_TRUE(mesh.Build(input, NavMeshBuildSettings{})) << mesh.error();
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath(glm::vec3(-8, 0, 0), glm::vec3(8, 0, 0), path),
              NavMeshPathStatus::PathPartial);
}

TEST(NavMeshInput, BadIndicesAreSkippedNotRead) {
    NavMeshInput input;
    // Three vertices make 0 to 2 the valid indices. The first triple is kept; 3 is past the end,
    // -1 is negative, and the lone 2 at the end is an incomplete triple that counts as skipped
    // too.
    input.AddTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 3, -1, 0, 1, 2});
    EXPECT_EQ(input.triangleCount(), 1);
    EXPECT_EQ(input.skippedTriangles(), 3);
}

}  // namespace
}  // namespace platform
