// Rays of a few metres and more through a level's jammed crowd: a gun's sight rays from inside
// it, rays across it in every heading, rays that end inside a body, ties, and rays longer than
// the world. Whichever way a ray is answered (flat boxes or the walk of Bullet's trees), the
// answer is the walk's to the last bit, and the shape Bullet's own ray test finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "TestShapes.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

constexpr int kSolid = 1, kOther = 3;
constexpr uint32_t kMask = 1u << kSolid;

using namespace test_shapes;

ShapeDesc Upright(float radius, float height) {
    ShapeDesc s = Capsule(radius, height);
    s.center = {0, height / 2, 0};  // carried above the body's origin, as an enemy's is
    return s;
}

class LongRaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add(Block({60, 0.2f, 60}), {0, -0.1f, 0});
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side < 2;
            const float at = side % 2 ? 29.5f : -29.5f;
            // Meeting end to side, not overlapping: a corner is no tie.
            Add(Block(alongX ? glm::vec3(58, 3, 1) : glm::vec3(1, 3, 60)),
                alongX ? glm::vec3(0, 1.5f, at) : glm::vec3(at, 1.5f, 0));
        }
        // A jam round the character at the origin: rings of capsules closer than their width, so
        // that their boxes overlap and a ray from the middle enters several before its first hit.
        for (int ring = 0; ring < 4; ++ring)
            for (int i = 0; i < 10 + 6 * ring; ++i) {
                const float a = 6.2831853f * float(i) / float(10 + 6 * ring) + 0.37f * float(ring);
                const float r = 1.1f + 0.62f * float(ring) + 0.07f * float(i % 3);
                crowd.push_back(Add(Upright(0.4f, 2), {r * std::cos(a), 0, r * std::sin(a)},
                                    BodyType::Kinematic,
                                    glm::angleAxis(0.3f * float(i), glm::vec3(0, 1, 0))));
            }
        // The character itself (on a layer the rays pass through), crates, balls, a trigger zone.
        Add(Upright(0.5f, 2), {0, 0, 0}, BodyType::Dynamic, glm::quat(1, 0, 0, 0), kOther);
        for (int i = 0; i < 6; ++i)
            Add(Block({1, 1.5f, 1}), {-7.5f + 3 * float(i), 0.75f, 6 + 0.5f * float(i % 2)}, BodyType::Static,
                glm::angleAxis(0.2f * float(i), glm::vec3(0, 1, 0)));
        for (int i = 0; i < 4; ++i)
            Add(Ball(0.3f), {-6 + 4 * float(i), 1, -6.5f}, BodyType::Dynamic);
        BodyDesc zone;
        zone.type = BodyType::Kinematic;
        zone.isTrigger = true;
        zone.layer = kSolid;
        zone.position = {4, 1, -3};
        const ShapeDesc box = Block({3, 2, 3});
        world.SetShapes(world.CreateBody(zone), std::span<const ShapeDesc>(&box, 1));
        // A few steps, so that Bullet has moved the bodies that stay put into its tree of settled
        // ones: the rays must read both trees.
        for (int i = 0; i < 4; ++i)
            world.Step(kFixedTimeStep);
    }
    BodyId Add(const ShapeDesc& shape, glm::vec3 position, BodyType type = BodyType::Static,
               glm::quat rotation = glm::quat(1, 0, 0, 0), int layer = kSolid) {
        BodyDesc d;
        d.type = type;
        d.layer = layer;
        d.position = position;
        d.rotation = rotation;
        d.useGravity = false;
        const BodyId id = world.CreateBody(d);
        world.SetShapes(id, std::span<const ShapeDesc>(&shape, 1));
        return id;
    }
    // The ray as the game sends it, held to the walk of the trees (bit for bit) and to Bullet's own
    // ray test: the same shape (unless two are hit at the same distance: Bullet stops short of
    // each by its own amount), the hit within Bullet's stopping distance of the surface.
    bool Agree(glm::vec3 from, glm::vec3 direction, float length, RayHit& hit,
               QueryTriggers triggers = QueryTriggers::Ignore, bool tie = false) {
        RayHit walked, bullet;
        world.SetGridRays(false);
        const bool walkHit = world.Raycast(from, direction, length, kMask, walked, triggers);
        world.SetGridRays(true);
        const bool gridHit = world.Raycast(from, direction, length, kMask, hit, triggers);
        world.SetClosedFormQueries(false);
        const bool bulletHit = world.Raycast(from, direction, length, kMask, bullet, triggers);
        world.SetClosedFormQueries(true);
        EXPECT_EQ(gridHit, walkHit);
        EXPECT_EQ(gridHit, bulletHit);
        if (gridHit && walkHit) {
            EXPECT_EQ(hit.shape.body, walked.shape.body);
            EXPECT_EQ(hit.point, walked.point);
            EXPECT_EQ(hit.normal, walked.normal);
            EXPECT_EQ(hit.distance, walked.distance);
        }
        if (gridHit && bulletHit) {
            if (!tie) {
                EXPECT_EQ(hit.shape.body, bullet.shape.body);
            }
            // Bullet's stopping distance is measured across the surface (along a ray that meets
            // it at a slant, it is longer) and grows with the ray's length.
            const float slant = std::abs(glm::dot(glm::normalize(direction), hit.normal));
            EXPECT_NEAR((hit.distance - bullet.distance) * slant, 0,
                        1.5e-2f + 2e-4f * std::min(length, 1e4f));
            EXPECT_GE(hit.distance, bullet.distance - 1e-4f);
        }
        return gridHit;
    }

    PhysicsWorld world;
    std::vector<BodyId> crowd;
};

TEST_F(LongRaysTest, SightRaysFromInsideTheJamFindTheFirstBodyInTheWay) {
    // From the character's eye toward each enemy's origin: as far as the enemy (mostly a few grid
    // cells), then the gun's whole range (more cells than the flat path takes).
    const glm::vec3 eye(0, 1, 0);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const glm::vec3 toward = world.Position(crowd[i]);
        SCOPED_TRACE(testing::Message() << "toward " << toward.x << "," << toward.z);
        for (const float length : {glm::length(toward), 8.0f, 25.0f}) {
            RayHit hit;
            ASSERT_TRUE(Agree(eye, toward, length, hit));
            // Nothing stands nearer than the first ring, whose members hide nothing of each other.
            EXPECT_GT(hit.distance, 0.6f);
            if (i < 10) {
                EXPECT_EQ(hit.shape.body, crowd[i]);
            }
        }
    }
}

TEST_F(LongRaysTest, RaysAcrossTheWorldInEveryHeadingAndHeight) {
    struct Row {
        const char* name;
        glm::vec3 from;
        float length;
    };
    const Row rows[] = {
        {"through the capsules' middles", {-14, 1, -13}, 40},
        {"through their caps", {-14, 1.85f, -13}, 40},
        {"just above them all", {-14, 2.05f, -13}, 40},
        {"along the floor", {-14, 0.05f, -13}, 40},
        {"from the jam outward", {0.2f, 1, 0.1f}, 30},
        {"a few cells from the jam", {0.2f, 1.3f, 0.1f}, 5},
        {"from outside the walls", {-35, 1, -33}, 90},
    };
    int hits = 0;
    for (const Row& row : rows)
        for (int k = 0; k < 24; ++k) {
            // Headings in steps of 15 degrees, and one a hair off each axis.
            const float a = glm::radians(15.0f * float(k)) + (k % 6 == 0 ? 1e-4f : 0);
            const glm::vec3 along(std::cos(a), k % 5 == 1 ? -0.05f : 0, std::sin(a));
            SCOPED_TRACE(testing::Message() << row.name << ", heading " << 15 * k);
            RayHit hit;
            hits += Agree(row.from, along, row.length, hit);
            Agree(row.from, along, row.length, hit, QueryTriggers::Collide);
        }
    EXPECT_GT(hits, 100);
}

TEST_F(LongRaysTest, RaysThatEndInsideABodyStartInsideOneOrGrazeOne) {
    const glm::vec3 target = world.Position(crowd[3]);  // a capsule of the first ring
    const glm::vec3 eye(0, 1, 0);
    const glm::vec3 toward(target.x, 0, target.z);
    const float axis = glm::length(toward);
    RayHit hit;
    // Ends just past the surface, on the axis, short of the far side: the same first hit.
    for (const float length : {axis - 0.39f, axis, axis + 0.3f}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(Agree(eye, toward, length, hit));
        EXPECT_EQ(hit.shape.body, crowd[3]);
        EXPECT_NEAR(hit.distance, axis - 0.4f, 1e-3f);
    }
    // Ends a hair short of the surface: nothing.
    EXPECT_FALSE(Agree(eye, toward, axis - 0.41f, hit));
    // Starts inside it: that capsule is not hit, whatever lies beyond is.
    const glm::vec3 inside(target.x, 1, target.z);
    for (const float length : {0.3f, 3.0f, 12.0f}) {
        SCOPED_TRACE(length);
        if (Agree(inside, toward, length, hit)) {
            EXPECT_NE(hit.shape.body, crowd[3]);
        }
    }
    // Passes the capsule's side at just under and just over its radius, over a long stretch.
    const glm::vec3 side = glm::normalize(glm::vec3(-toward.z, 0, toward.x));
    const glm::vec3 start = glm::vec3(target.x, 1, target.z) - glm::normalize(toward) * 12.0f;
    EXPECT_TRUE(Agree(start + side * 0.399f, toward, 24, hit));
    Agree(start + side * 0.401f, toward, 24, hit);
}

TEST_F(LongRaysTest, TiesGoAsTheWalkOrdersThemAtEveryLength) {
    // Two crates stacked far from the crowd (one static, one moving), and two more set apart with
    // their faces at the same x; rays along the seams hit both at the same distance.
    const BodyId low = Add(Block({1, 1, 1}), {20, 0.5f, 20});
    const BodyId high = Add(Block({1, 1, 1}), {20, 1.5f, 20}, BodyType::Kinematic);
    const BodyId left = Add(Block({1, 1, 1}), {20, 1, 16.5f}, BodyType::Kinematic);
    const BodyId right = Add(Block({1, 1, 1}), {20, 1, 17.5f});
    world.Step(kFixedTimeStep);
    for (const float length : {1.0f, 3.0f, 9.0f, 40.0f}) {
        SCOPED_TRACE(length);
        RayHit hit;
        const QueryTriggers ignore = QueryTriggers::Ignore;
        ASSERT_TRUE(Agree({19.5f - length / 2, 1, 20}, {1, 0, 0}, length, hit, ignore, true));
        EXPECT_TRUE(hit.shape.body == low || hit.shape.body == high);
        EXPECT_NEAR(hit.distance, length / 2, 1e-4f);
        ASSERT_TRUE(Agree({19.5f - length / 2, 1, 17}, {1, 0, 0}, length, hit, ignore, true));
        EXPECT_TRUE(hit.shape.body == left || hit.shape.body == right);
        EXPECT_NEAR(hit.distance, length / 2, 1e-4f);
        // Diagonally onto the seam's edge.
        Agree({19.5f - length / 2, 1, 17 - length / 2}, {1, 0, 1}, length, hit, ignore, true);
    }
}

TEST_F(LongRaysTest, RaysLongerThanTheWorldStopAtItsLimitAndMeasureFromTheirStart) {
    const float inf = std::numeric_limits<float>::infinity();
    RayHit hit;
    for (const float length : {1e4f, 5e4f, 1e30f, inf}) {
        SCOPED_TRACE(length);
        // The wall at x = -29 from x = 100 (outside the world, the far wall's back first).
        ASSERT_TRUE(Agree({100, 1, 0.3f}, {-1, 0, 0}, length, hit));
        EXPECT_NEAR(hit.distance, 70, 1e-2f);
        EXPECT_NEAR(hit.point.x, 30, 1e-2f);
    }
    // From farther off only the first ten kilometres count.
    EXPECT_FALSE(Agree({10030.5f, 1, 0.3f}, {-1, 0, 0}, inf, hit));
    ASSERT_TRUE(Agree({10029.5f, 1, 0.3f}, {-1, 0, 0}, inf, hit));
    EXPECT_NEAR(hit.distance, 9999.5f, 1e-2f);
}

}  // namespace
}  // namespace platform
