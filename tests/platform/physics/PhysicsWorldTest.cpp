/*
 * Checks PhysicsWorld purely through its public calls: a test creates bodies, attaches shapes,
 * usually steps at kFixedTimeStep, then observes the result through rays, sphere overlaps, trigger
 * events, poses and velocities. Shapes are told apart by the addresses of local ints passed as
 * user data, so the values of those ints are irrelevant and the ints must outlive the queries.
 * Several tests change something after the last step and query at once, which pins down that
 * queries do not wait for a step. Trigger events are the opposite: they describe the latest step
 * and have to be read before the next one. Tests driven by a table either share the fixture's
 * world across rows or build a new world per row when bodies would get in each other's way.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform {
namespace {

// Layer must be 0 to 31. The shift is done on an unsigned value so that Bit(31), the top layer, is
// well defined; for example Bit(3) is 8, and ~Bit(3) means every layer except 3.
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}

// A world with a floor and helpers that make one-shape bodies.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // The body has to exist before it can be given shapes, since SetShapes addresses it by id. The
    // span covers the by-value parameter, which ends with this call, so callers can pass
    // temporaries such as Box(...) directly.
    BodyId Make(BodyType type, ShapeDesc shape, glm::vec3 position, int layer = 0, bool trigger = false) {
        BodyDesc d;
        d.type = type;
        d.position = position;
        d.layer = layer;
        d.isTrigger = trigger;
        BodyId id = world.CreateBody(d);
        world.SetShapes(id, std::span<const ShapeDesc>(&shape, 1));
        return id;
    }
    // The size is the full edge length, not the half extent: a 1 m box at z = 5 has its near face
    // at z = 4.5, and the expected distances throughout rely on that.
    static ShapeDesc Box(glm::vec3 size, void* user = nullptr) {
        ShapeDesc s;
        s.type = ShapeType::Box;
        s.size = size;
        s.userData = user;
        return s;
    }
    static ShapeDesc Sphere(float radius, void* user = nullptr) {
        ShapeDesc s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        s.userData = user;
        return s;
    }
    // One metre thick and centred at y = -0.5, so its top is exactly y = 0: a sphere of radius 0.5
    // or a 1 m box placed at y = 0.5 starts out just resting on it. It is on layer 0, which the
    // layer collision tests depend on.
    BodyId MakeFloor() { return Make(BodyType::Static, Box({40, 1, 40}), {0, -0.5f, 0}); }
    // After several steps TriggerEvents() shows the last step alone; a test that needs the events
    // of the steps between must step one at a time.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFixedTimeStep);
    }

    // GoogleTest builds a new fixture object for every test, so bodies, layer settings and slots
    // never carry over from one test to another.
    PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, RayStopsAtTheNearestShapeOnTheMaskedLayers) {
    int nearTag = 0, farTag = 0;
    Make(BodyType::Static, Box({1, 1, 1}, &nearTag), {0, 0, 5}, 3);
    Make(BodyType::Static, Box({1, 1, 1}, &farTag), {0, 0, 10}, 4);
    struct Case {
        uint32_t mask;
        float maxDistance;
        void* expected;
        float distance;
    };
    // The faces met are at z = 4.5 and z = 9.5, half a metre before the box centres. The two short
    // rays, 4 and 9 long, end half a metre before the face they would otherwise reach.
    const Case cases[] = {
        {kAllLayers, 100, &nearTag, 4.5f},  // nearer of the two
        {~Bit(3), 100, &farTag, 9.5f},      // nearer one's layer masked out
        {Bit(3) | Bit(4), 100, &nearTag, 4.5f},
        {~(Bit(3) | Bit(4)), 100, nullptr, 0},  // both masked out
        {kAllLayers, 4.0f, nullptr, 0},         // too short to reach either
        {~Bit(3), 9.0f, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask << " length " << c.maxDistance);
        RayHit hit;
        // The direction has length 2 on purpose: lengths and distances must be in world units, not
        // multiples of the direction. If the direction scaled the ray, the case of length 4 would
        // reach z = 8 and wrongly hit the face at 4.5.
        bool didHit = world.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
        // A miss leaves nothing to compare, so the hit is read only after this agrees with the
        // table.
        ASSERT_EQ(didHit, c.expected != nullptr);
        if (!didHit)
            continue;
        EXPECT_EQ(hit.shape.shapeUserData, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +z, so the hit point's z must equal the
        // distance. The normal points back towards the ray's start, hence -1.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

// Shapes a ray crosses are offered in the broadphase's own order and those beyond the nearest
// hit so far are passed over: whatever the order, the nearest one is reported, in every direction.
TEST_F(PhysicsWorldTest, RayThroughARowOfShapesReportsTheNearestInEveryDirection) {
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    // The creation order is deliberately not the order along the ray: on the z axis the boxes and
    // the sphere are made at 6, 9, -4 and 3. A query that kept the first or last shape offered
    // would fail some of the rows below.
    Make(BodyType::Static, Box({1, 1, 1}, &b), {0, 0, 6});
    Make(BodyType::Dynamic, Sphere(0.5f, &e), {0, 0, 9});
    Make(BodyType::Static, Box({1, 1, 1}, &d), {3, 0, 3});
    Make(BodyType::Static, Box({1, 1, 1}, &c), {0, 0, -4});
    Make(BodyType::Kinematic, Box({1, 1, 1}, &a), {0, 0, 3});
    struct Case {
        glm::vec3 origin, direction;
        void* expected;
        float distance;
    };
    // Distances run to the near surface. From z = 12 towards -z the sphere at 9 is met at 9.5, so
    // 2.5. The diagonal from x = -3 reaches z = 2.5 at x = -0.5, the edge of the box at z = 3,
    // after 2.5 along each axis, so 2.5 times the root of 2.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, &a, 2.5f},
        {{0, 0, 12}, {0, 0, -1}, &e, 2.5f},
        {{0, 0, 7.5f}, {0, 0, -1}, &b, 1},
        {{0, 0, 0}, {0, 0, -1}, &c, 3.5f},
        {{0, 0, 3}, {1, 0, 0}, &d, 2.5f},  // from inside a: the next one along
        {{-3, 0, 0}, {1, 0, 1}, &a, 2.5f * std::sqrt(2.0f)},
        {{0, 0, -12}, {0, 0, 1}, &c, 7.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "from " << k.origin.x << "," << k.origin.z << " along "
                                        << k.direction.x << "," << k.direction.z);
        RayHit hit;
        ASSERT_TRUE(world.Raycast(k.origin, k.direction, 30, kAllLayers, hit));
        EXPECT_EQ(hit.shape.shapeUserData, k.expected);
        EXPECT_NEAR(hit.distance, k.distance, 1e-3f);
    }
}

TEST_F(PhysicsWorldTest, RayFromInsideAShapeIgnoresIt) {
    int inner = 0, outer = 0;
    Make(BodyType::Dynamic, Sphere(1, &inner), {0, 0, 0});
    Make(BodyType::Static, Box({1, 1, 1}, &outer), {0, 0, 5});
    RayHit hit;
    // The origin is 0.2 from the sphere's centre, well inside its radius of 1. The sphere must
    // give no hit at all, neither at distance 0 nor where the ray leaves it, or the box behind
    // would not be reported.
    ASSERT_TRUE(world.Raycast({0, 0.2f, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.shape.shapeUserData, &outer);
}

TEST_F(PhysicsWorldTest, QueriesSkipTriggersUnlessAsked) {
    int trigger = 0;
    Make(BodyType::Static, Box({2, 2, 2}, &trigger), {0, 0, 5}, 0, true);
    RayHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    // The same ray as above, with only the last argument changed: triggers are ignored by default
    // and have to be asked for. The overlap and check calls below are paired in the same way.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.shape.shapeUserData, &trigger);
    std::vector<ShapeRef> found;
    EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.5f, kAllLayers, found), 0);
    EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.5f, kAllLayers, found, QueryTriggers::Collide), 1);
    EXPECT_FALSE(world.CheckSphere({0, 0, 5}, 0.5f, kAllLayers));
    EXPECT_TRUE(world.CheckSphere({0, 0, 5}, 0.5f, kAllLayers, QueryTriggers::Collide));
}

TEST_F(PhysicsWorldTest, RaysAndOverlapsNameTheShapeOfACompoundBody) {
    int a = 0, b = 0, body = 0;
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.userData = &body;
    BodyId id = world.CreateBody(d);
    ShapeDesc shapes[2] = {Box({1, 1, 1}, &a), Sphere(0.5f, &b)};
    // Centres are in the body's space. The body stays at the origin unrotated, so they are world
    // positions here as well.
    shapes[0].center = {-3, 0, 0};
    shapes[1].center = {3, 0, 0};
    world.SetShapes(id, shapes);

    RayHit hit;
    ASSERT_TRUE(world.Raycast({3, 0, -5}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.shape.shapeUserData, &b);
    // A hit carries both tags: the one of the shape that was struck and the one of the body that
    // owns it.
    EXPECT_EQ(hit.shape.bodyUserData, &body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(world.Raycast({-3, 0, -5}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.shape.shapeUserData, &a);

    std::vector<ShapeRef> found;
    ASSERT_EQ(world.OverlapSphere({-3, 0, 0}, 1, kAllLayers, found), 1);
    EXPECT_EQ(found[0].shapeUserData, &a);
    // The nearest points of the two shapes are 2.5 from the origin on either side, so a radius of
    // 3.2 reaches both. Two shapes of one body are two results, not one.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.2f, kAllLayers, found), 2);
}

TEST_F(PhysicsWorldTest, ResizedAndMovedShapesAreWhereTheirNewDescriptionSays) {
    // A static body's shapes change size or place (kept in place when the kinds match, re-made
    // otherwise); a ray along z at x = 1.5 must meet the new surface at once, without a step.
    struct Case {
        const char* what;
        std::vector<ShapeDesc> before, after;
        float distance;  // from z = -10 to the hit, or 0 for a miss
    };
    // Takes the shape by value and returns the changed copy, so a table row can place a shape
    // inline.
    auto centred = [](ShapeDesc s, glm::vec3 c) {
        s.center = c;
        return s;
    };
    // The 2.5 sphere cut at x = 1.5 has its surface at z = -2, as the root of 6.25 - 2.25 is 2, so
    // the ray from z = -10 travels 8. The 4 m box has its face at z = -2 too. A 1 m box at the
    // centre ends at x = 0.5 and is missed.
    const Case cases[] = {
        {"box grows", {Box({1, 1, 1})}, {Box({4, 1, 4})}, 8.0f},
        {"box shrinks", {Box({4, 1, 4})}, {Box({1, 1, 1})}, 0},
        {"sphere grows", {Sphere(0.5f)}, {Sphere(2.5f)}, 10.0f - std::sqrt(2.5f * 2.5f - 1.5f * 1.5f)},
        {"offset box moves",
         {centred(Box({1, 1, 1}), {-3, 0, 0})},
         {centred(Box({1, 1, 1}), {1.5f, 0, 0})},
         9.5f},
        {"compound child grows",
         {centred(Box({1, 1, 1}), {-3, 0, 0}), Sphere(0.5f)},
         {centred(Box({1, 1, 1}), {-3, 0, 0}), Sphere(2.5f)},
         10.0f - std::sqrt(2.5f * 2.5f - 1.5f * 1.5f)},
        {"box becomes a sphere",
         {Box({1, 1, 1})},
         {Sphere(2.5f)},
         10.0f - std::sqrt(2.5f * 2.5f - 1.5f * 1.5f)},
        {"centred box gets an offset", {Box({1, 1, 1})}, {centred(Box({1, 1, 1}), {1.5f, 0, 0})}, 9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld w;
        BodyId id = w.CreateBody(BodyDesc{});
        w.SetShapes(id, c.before);
        // The step comes before the change and none follows it, so the ray below sees only what
        // SetShapes itself updated. Stepping after the second SetShapes would hide stale bounds.
        w.Step(kFixedTimeStep);
        w.SetShapes(id, c.after);
        RayHit hit;
        bool didHit = w.Raycast({1.5f, 0, -10}, {0, 0, 1}, 20, kAllLayers, hit);
        // A distance of 0 in the table stands for a miss, so no row can expect a hit right at the
        // ray's start.
        ASSERT_EQ(didHit, c.distance > 0);
        if (didHit) {
            EXPECT_NEAR(hit.distance, c.distance, 0.01f);  // Bullet's rays meet round shapes to ~3 mm
        }
        // The new list replaces the old one; if shapes were added to it, the count would exceed
        // the size of the second list.
        EXPECT_EQ(w.ShapeCount(id), static_cast<int>(c.after.size()));
    }
}

TEST_F(PhysicsWorldTest, AGrowingTriggerFindsABodyAndAShrinkingOneLetsItGo) {
    int zoneTag = 0;
    BodyId zone = Make(BodyType::Static, Box({1, 1, 1}, &zoneTag), {0, 0, 0}, 0, true);
    BodyId ball = Make(BodyType::Kinematic, Sphere(0.25f), {2, 0, 0});
    // Reads the events of the latest step for this one pair. Comparing the whole list, not just
    // its last entry, also catches a pair that reports two phases in one step.
    auto phases = [&] {
        std::vector<TriggerPhase> out;
        for (const TriggerEvent& e : world.TriggerEvents())
            if (e.trigger == zone && e.other == ball)
                out.push_back(e.phase);
        return out;
    };
    // The ball covers x from 1.75 to 2.25 and the small zone ends at 0.5, so nothing may be
    // reported yet. The 6 m zone below ends at 3 and takes the ball in without either body moving.
    Steps(2);
    EXPECT_TRUE(phases().empty());
    const ShapeDesc big = Box({6, 1, 6}, &zoneTag);
    world.SetShapes(zone, std::span<const ShapeDesc>(&big, 1));
    Steps(1);
    EXPECT_EQ(phases(), std::vector<TriggerPhase>{TriggerPhase::Enter});
    Steps(1);
    EXPECT_EQ(phases(), std::vector<TriggerPhase>{TriggerPhase::Stay});
    const ShapeDesc small = Box({1, 1, 1}, &zoneTag);
    world.SetShapes(zone, std::span<const ShapeDesc>(&small, 1));
    // Neither body moved, so the exit has to come from the shape change alone, in the first step
    // after it.
    Steps(1);
    EXPECT_EQ(phases(), std::vector<TriggerPhase>{TriggerPhase::Exit});
}

TEST_F(PhysicsWorldTest, AnOffsetShapeSitsAtItsCentreWhileTheBodyKeepsItsPoseWhateverItsType) {
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    ShapeDesc ball = Sphere(0.5f);
    ball.center = {1, 0, 0};  // a quarter turn about y puts it at -z of the body
    // True only if the ray from 5 above meets something 4.5 down, the top of a sphere of radius
    // 0.5 centred at the given point. Checking the distance rules out a hit on a sphere that is
    // off to the side.
    auto rayDownHits = [&](glm::vec3 at) {
        RayHit hit;
        return world.Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, 10, kAllLayers, hit) &&
               std::abs(hit.distance - 4.5f) < 0.01f;
    };
    const BodyType types[] = {BodyType::Static, BodyType::Kinematic, BodyType::Dynamic};
    for (BodyType type : types) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type));
        BodyDesc d;
        d.type = type;
        d.useGravity = false;
        d.position = {20, 0, 0};
        d.rotation = quarterTurn;
        BodyId id = world.CreateBody(d);
        world.SetShapes(id, std::span<const ShapeDesc>(&ball, 1));
        EXPECT_TRUE(rayDownHits({20, 0, -1}));
        // This is where the offset would put the ball if the body's rotation were left out; it
        // must be empty.
        EXPECT_FALSE(rayDownHits({21, 0, 0}));
        EXPECT_NEAR(glm::distance(world.Position(id), glm::vec3(20, 0, 0)), 0, 1e-5f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(world.Rotation(id), quarterTurn)), 1, 1e-5f);

        // Without the turn, the offset points along +x again and the ball moves to x = 31. The ray
        // follows at once, with no step between.
        world.SetPose(id, {30, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(rayDownHits({31, 0, 0}));
        EXPECT_NEAR(glm::distance(world.Position(id), glm::vec3(30, 0, 0)), 0, 1e-5f);

        // Changing type changes how the shape is carried, not where it is.
        for (BodyType other : types) {
            // Every type is followed by the others, its own included, so conversions both ways and
            // a change to the same type are covered. Position() must keep giving the body's
            // origin, not the shape's centre.
            world.SetType(id, other);
            EXPECT_TRUE(rayDownHits({31, 0, 0})) << "as type " << static_cast<int>(other);
            EXPECT_NEAR(glm::distance(world.Position(id), glm::vec3(30, 0, 0)), 0, 1e-5f);
        }
        // The next round puts a body in the same place; a leftover one would answer its rays.
        world.DestroyBody(id);
    }
}

TEST_F(PhysicsWorldTest, AKinematicBodyTurningInPlaceBarelyMovesItsOriginAndSweepsItsOffsetShape) {
    ShapeDesc ball = Sphere(0.5f);
    ball.center = {1, 0, 0};
    BodyId spinner = Make(BodyType::Kinematic, ball, {0, 0, 0});
    // The turning ball reaches 1.5 from the origin, while the target's near side is 1.35 away, so
    // they overlap by 0.15 once the ball has come round. Thirty steps of 3 degrees make 90, which
    // takes the ball from +x to -z, where the target waits.
    BodyId target = Make(BodyType::Dynamic, Sphere(0.25f), {0, 0, -1.6f});
    // Without gravity the target stays level with the ball until it is struck.
    world.SetUseGravity(target, false);
    float angle = 0;
    for (int i = 0; i < 30; ++i) {
        angle += 3.0f;
        // The target pose is absolute, so the angle is accumulated here. The move is set before
        // each step because the step is what carries it out and derives the velocity.
        world.MoveKinematic(spinner, {0, 0, 0}, glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)));
        world.Step(kFixedTimeStep);
    }
    // The shape's centre, 1 m out, moves at 3 degrees a step; the origin stays put. Bullet measures
    // the turn over one step, so a little of the shape's motion shows.
    const float shapeSpeed = glm::length(world.AngularVelocity(spinner)) * 1.0f;
    // Speed is angular speed times the 1 m arm. The lower bound proves that the body really turns;
    // otherwise the ratio below would compare two values near zero.
    EXPECT_GT(shapeSpeed, 2.0f);
    EXPECT_LT(glm::length(world.LinearVelocity(spinner)), 0.05f * shapeSpeed);
    EXPECT_NEAR(glm::distance(world.Position(spinner), glm::vec3(0)), 0, 1e-5f);
    EXPECT_GT(glm::length(world.LinearVelocity(target)), 0.1f);  // swept aside by the turning shape
}

TEST_F(PhysicsWorldTest, TriggersAndCapsulesMeetExactlyWhereTheirSurfacesOverlap) {
    ShapeDesc capsule;
    capsule.type = ShapeType::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 2;  // upright, caps from y - 1 to y + 1
    const ShapeDesc box = Box({2, 2, 2}), ball = Sphere(1);
    struct Case {
        const char* what;
        ShapeDesc trigger, other;
        glm::vec3 otherAt;  // the trigger sits at the origin
        bool overlap;
        // Comes last with the identity as its default (w first), so rows with an upright shape can
        // leave it out.
        glm::quat otherTurn{1, 0, 0, 0};
    };
    // Turns the capsule's long axis from y to x, so it reaches from x - 1 to x + 1 and is only 0.5
    // thick in y.
    const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // along x
    // Most rows come in pairs just inside and just outside the surface. At the box's upright edge,
    // x = z = 1, a capsule at 1.3 has its axis 0.3 times the root of 2, or 0.42, away, less than
    // its radius of 0.5; at 1.4 the gap is 0.57 and it is clear, though the bounding boxes still
    // overlap.
    const Case cases[] = {
        {"capsule deep inside a box", box, capsule, {0, 0, 0}, true},
        {"capsule side 0.1 into a box", box, capsule, {1.4f, 0, 0}, true},
        {"capsule side 0.1 off a box", box, capsule, {1.6f, 0, 0}, false},
        {"capsule cap 0.1 into a box", box, capsule, {0, 1.9f, 0}, true},
        {"capsule cap 0.1 off a box", box, capsule, {0, 2.1f, 0}, false},
        {"capsule 0.08 into a box's upright edge", box, capsule, {1.3f, 0, 1.3f}, true},
        {"capsule 0.07 off a box's upright edge", box, capsule, {1.4f, 0, 1.4f}, false},
        {"capsule through a sphere", ball, capsule, {0, 0, 0}, true},
        {"capsule side 0.1 into a sphere", ball, capsule, {1.4f, 0, 0}, true},
        {"capsule side 0.1 off a sphere", ball, capsule, {1.6f, 0, 0}, false},
        {"capsule cap 0.1 off a sphere", ball, capsule, {0, 2.1f, 0}, false},
        {"box 0.1 into a capsule", capsule, box, {1.4f, 0, 0}, true},
        {"box 0.1 off a capsule", capsule, box, {1.6f, 0, 0}, false},
        {"sphere 0.1 into a capsule", capsule, ball, {0, 1.9f, 0}, true},
        {"sphere 0.1 off a capsule", capsule, ball, {0, 2.1f, 0}, false},
        {"lying capsule's cap 0.1 into a sphere", ball, capsule, {1.9f, 0, 0}, true, lying},
        {"lying capsule's cap 0.1 off a sphere", ball, capsule, {2.1f, 0, 0}, false, lying},
        {"lying capsule's side 0.1 off a sphere", ball, capsule, {0, 1.6f, 0}, false, lying},
        {"lying capsule's cap 0.1 into a box", box, capsule, {1.9f, 0, 0}, true, lying},
        {"lying capsule's cap 0.1 off a box", box, capsule, {2.1f, 0, 0}, false, lying},
        {"capsule by a box's vertical edge, touching", box, capsule, {1.3f, 0, 1.3f}, true},
        {"capsule by a box's vertical edge, clear", box, capsule, {1.4f, 0, 1.4f}, false},
        {"box by a capsule's cap, diagonally clear", capsule, box, {1.3f, 2.3f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world per row keeps earlier visitors out of the trigger.
        PhysicsWorld w;
        BodyDesc zone;
        zone.isTrigger = true;
        BodyId trigger = w.CreateBody(zone);
        w.SetShapes(trigger, std::span<const ShapeDesc>(&c.trigger, 1));
        BodyDesc visitor;
        visitor.type = BodyType::Kinematic;
        visitor.position = c.otherAt;
        visitor.rotation = c.otherTurn;
        BodyId other = w.CreateBody(visitor);
        w.SetShapes(other, std::span<const ShapeDesc>(&c.other, 1));
        // Two steps, so that a pair must be found on entry and still be found when nothing has
        // changed. Enter and Stay both count as meeting.
        for (int step = 0; step < 2; ++step) {
            w.Step(kFixedTimeStep);
            bool met = false;
            for (const TriggerEvent& e : w.TriggerEvents())
                met = met || (e.trigger == trigger && e.other == other && e.phase != TriggerPhase::Exit);
            EXPECT_EQ(met, c.overlap) << "step " << step;
        }
    }
}

TEST_F(PhysicsWorldTest, OverlapSphereHonoursTheMaskAndReportsEachShapeOnce) {
    int l1 = 0, l2 = 0, far = 0;
    Make(BodyType::Static, Box({1, 1, 1}, &l1), {1, 0, 0}, 1);
    Make(BodyType::Dynamic, Sphere(0.5f, &l2), {-1, 0, 0}, 2);
    Make(BodyType::Static, Box({1, 1, 1}, &far), {2.75f, 0, 0}, 1);  // 0.25 m beyond the sphere
    struct Case {
        uint32_t mask;
        std::vector<void*> expected;
    };
    const Case cases[] = {
        {kAllLayers, {&l1, &l2}},
        {Bit(1), {&l1}},
        {Bit(2), {&l2}},
        {Bit(5), {}},
    };
    std::vector<ShapeRef> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
        // The vector is shared by all rows and compared whole, so each query must replace its
        // contents and not append to them.
        world.OverlapSphere({0, 0, 0}, 2.0f, c.mask, found);
        std::vector<void*> users;
        for (const ShapeRef& s : found)
            users.push_back(s.shapeUserData);
        // Order is not part of this check, so both lists are sorted. A shape reported twice would
        // still be there twice and fail the comparison.
        std::sort(users.begin(), users.end());
        std::vector<void*> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(users, expected);
        // CheckSphere has to agree with OverlapSphere on whether anything is there.
        EXPECT_EQ(world.CheckSphere({0, 0, 0}, 2.0f, c.mask), !c.expected.empty());
    }
}

// Layer counts and the body-by-body queries take the mask's layers from the lowest up, the
// highest bit and masks of one, several or all layers included: each mask must count and find
// what a walk over every body finds, in the order of the layers.
TEST_F(PhysicsWorldTest, MaskedCountsAndQueriesTakeEveryLayerOfTheMaskInOrder) {
    struct Placed {
        int layer;
        int user = 0;
    };
    // The layers are out of order and two of them hold two bodies, so creation order and layer
    // order differ. All the bodies share one position, which leaves the mask as the only thing
    // that separates them.
    Placed placed[] = {{31}, {0}, {5}, {30}, {31}, {5}};
    // Has to loop by reference: the address of the user field becomes the tag, and a copy's
    // address would match nothing later.
    for (Placed& p : placed)
        Make(BodyType::Static, Sphere(0.5f, &p.user), {0, 0, 0}, p.layer);
    // Includes a mask of no layers and one whose only layer, 7, has no bodies; both must give a
    // count of 0 and an empty result.
    const uint32_t masks[] = {0,
                              Bit(0),
                              Bit(31),
                              Bit(7),
                              Bit(0) | Bit(31),
                              Bit(5) | Bit(30) | Bit(31),
                              Bit(0) | Bit(5) | Bit(7),
                              kAllLayers};
    std::vector<ShapeRef> found;
    for (uint32_t mask : masks) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << mask);
        // For layers 5, 30 and 31 this gives the bodies at indices 2, 5, 3, 0 and 4.
        std::vector<void*> expected;  // layer by layer, each layer's bodies as they were made
        for (int layer = 0; layer < kPhysicsLayerCount; ++layer)
            for (Placed& p : placed)
                if (p.layer == layer && (mask & Bit(layer)))
                    expected.push_back(&p.user);
        EXPECT_EQ(world.CountOnLayers(mask), expected.size());
        world.OverlapSphere({0, 0.2f, 0}, 0.3f, mask, found);
        std::vector<void*> users;
        for (const ShapeRef& s : found)
            users.push_back(s.shapeUserData);
        // Compared without sorting, since the order itself is what is tested.
        EXPECT_EQ(users, expected);
        EXPECT_EQ(world.CheckSphere({0, 0.2f, 0}, 0.3f, mask), !expected.empty());
    }
}

// A layer few bodies carry is queried body by body, a crowded one through the broadphase: both
// must find the same shapes. The crowd's layer, added to the mask, sends the same query the
// broadphase way; its own bodies sit far off and are left out of the comparison.
TEST_F(PhysicsWorldTest, AFewBodiesLayerFindsWhatTheBroadphaseFinds) {
    constexpr int kFew = 6, kCrowd = 7;
    int solid = 0, trigger = 0, off = 0, gone = 0, moved = 0, reborn = 0, crowd = 0;
    Make(BodyType::Static, Box({1, 1, 1}, &solid), {0, 0, 0}, kFew);
    Make(BodyType::Static, Box({1, 1, 1}, &trigger), {3, 0, 0}, kFew, true);
    // The body gets its shape first and is disabled afterwards, so it has to drop out of queries
    // while still existing.
    world.SetEnabled(Make(BodyType::Dynamic, Sphere(0.5f, &off), {6, 0, 0}, kFew), false);
    world.DestroyBody(Make(BodyType::Static, Box({1, 1, 1}, &gone), {9, 0, 0}, kFew));
    BodyId kinematic = Make(BodyType::Kinematic, Sphere(0.5f, &moved), {12, 0, 0}, kFew);
    // The crowd stands at z = 30, and the widest query below reaches only 10 from z = 0, so no
    // crowd shape can hide a difference.
    for (int i = 0; i < 24; ++i)
        Make(BodyType::Static, Box({0.5f, 0.5f, 0.5f}, &crowd), {i * 1.0f, 0, 30}, kCrowd);
    Steps(1);
    world.SetPose(kinematic, {15, 0, 0}, glm::quat(1, 0, 0, 0));        // moved after the step
    Make(BodyType::Static, Box({1, 1, 1}, &reborn), {18, 0, 0}, kFew);  // in the destroyed one's slot

    struct Case {
        glm::vec3 centre;
        float radius;
        QueryTriggers triggers;
        std::vector<void*> expected;
    };
    // A sphere at 1.6 of radius 1.2 covers x from 0.4 to 2.8 and touches both boxes, whose facing
    // sides are at 0.5 and 2.5. At 1.5 with radius 0.9 it covers 0.6 to 2.4 and touches neither.
    // The last row spans -1 to 19 and must leave out the trigger, the disabled body and the
    // destroyed one.
    const Case cases[] = {
        {{0, 0, 0}, 0.3f, QueryTriggers::Ignore, {&solid}},
        {{1.6f, 0, 0}, 1.2f, QueryTriggers::Ignore, {&solid}},
        {{1.6f, 0, 0}, 1.2f, QueryTriggers::Collide, {&solid, &trigger}},
        {{1.5f, 0, 0}, 0.9f, QueryTriggers::Collide, {}},  // between the two, touching neither
        {{6, 0, 0}, 1, QueryTriggers::Collide, {}},        // disabled
        {{9, 0, 0}, 1, QueryTriggers::Collide, {}},        // destroyed
        {{12, 0, 0}, 0.6f, QueryTriggers::Ignore, {}},     // where the kinematic body was
        {{15, 0, 0}, 0.6f, QueryTriggers::Ignore, {&moved}},
        {{18, 0, 0}, 0.6f, QueryTriggers::Ignore, {&reborn}},
        {{9, 0, 0}, 10, QueryTriggers::Ignore, {&solid, &moved, &reborn}},
    };
    // Returns the tags sorted, because the two ways of querying need not report shapes in the same
    // order.
    auto shapesOf = [&](uint32_t mask, const Case& c) {
        std::vector<ShapeRef> found;
        world.OverlapSphere(c.centre, c.radius, mask, found, c.triggers);
        std::vector<void*> users;
        for (const ShapeRef& s : found)
            if (s.shapeUserData != &crowd)
                users.push_back(s.shapeUserData);
        std::sort(users.begin(), users.end());
        return users;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.centre.x << " radius " << c.radius);
        std::vector<void*> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        const std::vector<void*> direct = shapesOf(Bit(kFew), c);
        EXPECT_EQ(direct, expected);
        // Checked against each other as well as against the table, so a failure tells whether one
        // way or both are wrong.
        EXPECT_EQ(direct, shapesOf(Bit(kFew) | Bit(kCrowd), c));
        EXPECT_EQ(world.CheckSphere(c.centre, c.radius, Bit(kFew), c.triggers), !expected.empty());
    }
}

TEST_F(PhysicsWorldTest, BadQueryArgumentsFindNothing) {
    // With valid arguments the ray and the sphere below would find this box, so an empty answer
    // comes from the bad argument and not from an empty world.
    Make(BodyType::Static, Box({1, 1, 1}), {0, 0, 0});
    RayHit hit;
    std::vector<ShapeRef> found;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.Raycast({0, 0, -5}, {0, 0, 0}, 10, kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0, -5}, {0, 0, 1}, -1, kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0, nan}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0, -5}, {0, 0, 1}, 10, 0, hit));
    // An infinite length is accepted, unlike NaN or a negative one: it means a ray without a
    // limit.
    EXPECT_TRUE(
        world.Raycast({0, 0, -5}, {0, 0, 1}, std::numeric_limits<float>::infinity(), kAllLayers, hit));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, -1, kAllLayers, found), 0);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, nan, kAllLayers, found), 0);
    EXPECT_FALSE(world.CheckSphere({nan, 0, 0}, 1, kAllLayers));
}

// Records the trigger events of each step as "E", "S" or "X" per pair.
struct TriggerLog {
    // A step without events still adds an empty string, so the index always equals the step's
    // number.
    std::vector<std::string> perStep;
    // Call once after every step, since the following step replaces the events.
    void Record(const PhysicsWorld& world) {
        std::string s;
        for (const TriggerEvent& e : world.TriggerEvents())
            s += e.phase == TriggerPhase::Enter ? 'E' : e.phase == TriggerPhase::Stay ? 'S' : 'X';
        perStep.push_back(s);
    }
};

TEST_F(PhysicsWorldTest, TriggerEntersStaysAndExitsInTheRightSteps) {
    BodyId zone = Make(BodyType::Static, Box({2, 2, 2}), {0, 0, 0}, 0, true);
    // A kinematic sphere of radius 0.5 walks along x by 1 m per step: it touches the zone
    // (|x| < 1.5) at x = -1, 0, 1.
    BodyId mover = Make(BodyType::Kinematic, Sphere(0.5f), {-3, 0, 0});
    TriggerLog log;
    for (int step = 0; step < 7; ++step) {
        // The first move goes to where the sphere already is, so x is simply -3 + step, from -3 to
        // 3.
        world.MoveKinematic(mover, {-3.0f + step, 0, 0}, glm::quat(1, 0, 0, 0));
        world.Step(kFixedTimeStep);
        log.Record(world);
        for (const TriggerEvent& e : world.TriggerEvents()) {
            EXPECT_EQ(e.trigger, zone);
            EXPECT_EQ(e.other, mover);
        }
    }
    // Touching at x = -1, 0 and 1 gives one enter and two stays in steps 2 to 4. The exit comes in
    // step 5, the first one apart, and is not repeated in step 6.
    EXPECT_EQ(log.perStep, (std::vector<std::string>{"", "", "E", "S", "S", "X", ""}));
}

TEST_F(PhysicsWorldTest, ASleepingBodyKeepsStayingInATrigger) {
    MakeFloor();
    Make(BodyType::Static, Box({4, 4, 4}), {0, 0, 0}, 0, true);
    BodyId ball = Make(BodyType::Dynamic, Sphere(0.5f), {0, 0.5f, 0});
    Steps(5);
    // Put to sleep by hand, so the test does not depend on how long the ball takes to settle.
    world.Sleep(ball);
    ASSERT_TRUE(world.IsSleeping(ball));
    Steps(3);
    // Exactly one event: the floor overlaps the trigger as well, but two static bodies raise none.
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    EXPECT_EQ(world.TriggerEvents()[0].phase, TriggerPhase::Stay);
    EXPECT_TRUE(world.IsSleeping(ball));
}

TEST_F(PhysicsWorldTest, DestroyedBodiesLeaveTriggersWithoutAnExit) {
    Make(BodyType::Static, Box({4, 4, 4}), {0, 0, 0}, 0, true);
    BodyId ball = Make(BodyType::Kinematic, Sphere(0.5f), {0, 0, 0});
    world.Step(kFixedTimeStep);
    ASSERT_EQ(world.TriggerEvents().size(), 1u);
    world.DestroyBody(ball);
    world.Step(kFixedTimeStep);
    // The pair was live in the step before, yet no exit is raised for a body that is gone. Code
    // that counts enters against exits has to handle destruction itself.
    EXPECT_TRUE(world.TriggerEvents().empty());
}

TEST_F(PhysicsWorldTest, TwoStaticBodiesRaiseNoTriggerEvents) {
    Make(BodyType::Static, Box({4, 4, 4}), {0, 0, 0}, 0, true);
    MakeFloor();
    Make(BodyType::Static, Sphere(0.5f), {0, 0, 0});
    Steps(2);
    EXPECT_TRUE(world.TriggerEvents().empty());
}

TEST_F(PhysicsWorldTest, TriggerEventsNameTheTouchingShapeOfACompound) {
    int inside = 0, outside = 0;
    ShapeDesc capsule;
    capsule.type = ShapeType::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 1.5f;
    capsule.userData = &inside;
    // A sphere and a capsule: Bullet's own test and the trigger overlap test meet a compound's
    // child the same way.
    for (const ShapeDesc& touching : {Sphere(0.5f, &inside), capsule}) {
        SCOPED_TRACE(touching.type == ShapeType::Capsule ? "capsule" : "sphere");
        PhysicsWorld w;
        BodyDesc zone;
        zone.isTrigger = true;
        const ShapeDesc zoneBox = Box({2, 2, 2});
        w.SetShapes(w.CreateBody(zone), std::span<const ShapeDesc>(&zoneBox, 1));
        BodyDesc d;
        d.type = BodyType::Kinematic;
        BodyId id = w.CreateBody(d);
        // The first shape is moved to x = -5, outside the zone, so only the one at index 1
        // touches. A report naming the body's first shape by default would give the wrong tag.
        ShapeDesc shapes[2] = {Sphere(0.5f, &outside), touching};
        shapes[0].center = {-5, 0, 0};
        w.SetShapes(id, shapes);
        w.Step(kFixedTimeStep);
        ASSERT_EQ(w.TriggerEvents().size(), 1u);
        // Refers into the world's event list, so it is used up before the next step.
        const TriggerEvent& e = w.TriggerEvents()[0];
        EXPECT_EQ(w.ShapeUserData(e.other, e.otherShape), &inside);

        // The same shape at a new index carries its contact over: it stays, not enters again.
        ShapeDesc swapped[2] = {shapes[1], shapes[0]};
        // The touching shape goes from index 1 to 0. If contacts were followed by index alone,
        // this would look like one shape leaving and another entering; instead a single Stay is
        // expected, carrying the new index.
        w.SetShapes(id, swapped);
        w.Step(kFixedTimeStep);
        ASSERT_EQ(w.TriggerEvents().size(), 1u);
        EXPECT_EQ(w.TriggerEvents()[0].phase, TriggerPhase::Stay);
        EXPECT_EQ(w.TriggerEvents()[0].otherShape, 0);
    }
}

TEST_F(PhysicsWorldTest, AMovingBodyPushesAnObstacle) {
    MakeFloor();
    BodyId obstacle = Make(BodyType::Dynamic, Box({1, 1, 1}), {0, 0.5f, 0});
    BodyId pusher = Make(BodyType::Dynamic, Sphere(0.5f), {-2, 0.5f, 0});
    world.SetMass(obstacle, 1);
    world.SetMass(pusher, 5);
    // Lets both bodies settle on the floor before the push starts.
    Steps(10);
    for (int i = 0; i < 100; ++i) {
        // The speed along x is set again before every step because contact and friction slow the
        // pusher. Its own y velocity is passed back so that gravity and the floor keep acting on
        // it.
        world.SetLinearVelocity(pusher, {2, world.LinearVelocity(pusher).y, 0});
        world.Step(kFixedTimeStep);
    }
    EXPECT_GT(world.Position(obstacle).x, 1.5f);
    // The pusher must still be behind: an obstacle that had been passed through would fail here.
    EXPECT_LT(world.Position(pusher).x, world.Position(obstacle).x);
}

TEST_F(PhysicsWorldTest, AKinematicBodyPushesWithTheVelocityOfItsMoves) {
    MakeFloor();
    BodyId obstacle = Make(BodyType::Dynamic, Box({1, 1, 1}), {0, 0.5f, 0});
    BodyId wall = Make(BodyType::Kinematic, Box({0.5f, 1, 2}), {-1.5f, 0.5f, 0});
    // The comma makes the move and the step one loop body, so there is one step per 0.04 m move.
    // Sixty moves cover 2.4 m and end at x = 0.9.
    for (int i = 1; i <= 60; ++i)
        world.MoveKinematic(wall, {-1.5f + 0.04f * i, 0.5f, 0}, glm::quat(1, 0, 0, 0)),
            world.Step(kFixedTimeStep);
    EXPECT_NEAR(world.Position(wall).x, 0.9f, 1e-4f);
    // The wall's front ends at 0.9 + 0.25 = 1.15, so a 1 m box pushed clear of it has its centre
    // near 1.65; the bound leaves room for some penetration.
    EXPECT_GT(world.Position(obstacle).x, 1.3f);
}

TEST_F(PhysicsWorldTest, FrozenAxesStayFrozen) {
    MakeFloor();
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.position = {0, 0.5f, 0};
    d.constraints = kFreezePositionX | kFreezeRotation;
    BodyId box = world.CreateBody(d);
    ShapeDesc shape = Box({1, 1, 1});
    world.SetShapes(box, std::span<const ShapeDesc>(&shape, 1));
    // Set above the box's centre and 0.3 to one side, so the push would tip and turn a box that
    // was free to rotate.
    BodyId pusher = Make(BodyType::Dynamic, Sphere(0.5f), {-2, 0.7f, 0.3f});
    world.SetMass(pusher, 10);
    for (int i = 0; i < 80; ++i) {
        world.SetLinearVelocity(pusher, {3, 0, 0});
        world.Step(kFixedTimeStep);
    }
    // Also tries the frozen axis by setting a velocity directly, not only through contact. The z
    // part must still take effect.
    world.SetLinearVelocity(box, {5, 0, 5});
    Steps(10);
    // Compared exactly: a frozen axis may not drift even by rounding.
    EXPECT_EQ(world.Position(box).x, 0.0f);
    EXPECT_GT(std::abs(world.Position(box).z), 0.1f);  // the free axis moved
    glm::quat r = world.Rotation(box);
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-6f);

    world.SetConstraints(box, kFreezeAll);
    glm::vec3 held = world.Position(box);
    world.SetLinearVelocity(box, {1, 1, 1});
    Steps(10);
    // Exact on all three axes, so neither the velocity just set nor gravity may move the body.
    EXPECT_EQ(world.Position(box), held);
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollidePassThrough) {
    MakeFloor();
    BodyId ghost = Make(BodyType::Dynamic, Sphere(0.5f), {0, 2, 0}, 7);
    BodyId solid = Make(BodyType::Dynamic, Sphere(0.5f), {3, 2, 0}, 6);
    // Set as (0, 7) and read back as (7, 0): the matrix is symmetric, so the order of the two
    // layers does not matter.
    world.SetLayerCollision(0, 7, false);
    EXPECT_FALSE(world.Matrix().Get(7, 0));
    Steps(100);
    // The ghost has fallen past the floor, whose underside is at y = -1, while the other sphere
    // rests with its centre one radius above the top.
    EXPECT_LT(world.Position(ghost).y, -1.0f);
    EXPECT_NEAR(world.Position(solid).y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, ChangingALayerTakesEffectForQueriesAndContacts) {
    MakeFloor();
    BodyId ball = Make(BodyType::Dynamic, Sphere(0.5f), {0, 0.5f, 0}, 8);
    // Set up before the ball joins layer 9, so the later change of layer is the only thing that
    // takes its support away.
    world.SetLayerCollision(0, 9, false);
    EXPECT_TRUE(world.CheckSphere({0, 0.5f, 0}, 0.1f, Bit(8)));
    world.SetLayer(ball, 9);
    // Queries see the new layer at once, before any step; contacts are checked by the steps that
    // follow.
    EXPECT_FALSE(world.CheckSphere({0, 0.5f, 0}, 0.1f, Bit(8)));
    EXPECT_TRUE(world.CheckSphere({0, 0.5f, 0}, 0.1f, Bit(9)));
    Steps(100);
    EXPECT_LT(world.Position(ball).y, -1.0f);
}

TEST_F(PhysicsWorldTest, SleepStopsABodyAndANewVelocityWakesIt) {
    BodyId ball = Make(BodyType::Dynamic, Sphere(0.5f), {0, 10, 0});
    Steps(10);
    world.Sleep(ball);
    glm::vec3 at = world.Position(ball);
    // There is no floor, so the ball sleeps in mid-air: while asleep it must not fall, and it
    // keeps neither speed nor drift, hence the exact comparisons.
    Steps(10);
    EXPECT_TRUE(world.IsSleeping(ball));
    EXPECT_EQ(world.Position(ball), at);
    EXPECT_EQ(world.LinearVelocity(ball), glm::vec3(0));
    world.SetLinearVelocity(ball, {1, 0, 0});
    // Setting the velocity wakes the body by itself, without a step.
    EXPECT_FALSE(world.IsSleeping(ball));
    Steps(10);
    EXPECT_GT(world.Position(ball).x, at.x + 0.1f);
}

TEST_F(PhysicsWorldTest, StaleIdsReachNothing) {
    int first = 0;
    BodyDesc d;
    d.userData = &first;
    BodyId a = world.CreateBody(d);
    world.DestroyBody(a);
    BodyId b = world.CreateBody(BodyDesc{});
    EXPECT_EQ(a.index, b.index);     // the slot is reused...
    EXPECT_FALSE(world.IsValid(a));  // ...but the old id does not reach the new body
    EXPECT_TRUE(world.IsValid(b));
    EXPECT_EQ(world.UserData(a), nullptr);
    // Changes through a stale id must do nothing. The second destroy matters most: with only the
    // slot index compared, it would remove the new body, which the checks below would show.
    world.SetLinearVelocity(a, {1, 1, 1});
    world.DestroyBody(a);
    EXPECT_TRUE(world.IsValid(b));
    EXPECT_EQ(world.BodyCount(), 1);
    // A default-made id is invalid even though a body is alive.
    EXPECT_FALSE(world.IsValid(BodyId{}));
}

TEST_F(PhysicsWorldTest, MassAndGravityShapeTheMotion) {
    BodyId ball = Make(BodyType::Dynamic, Sphere(0.5f), {0, 0, 0});
    world.SetUseGravity(ball, false);
    world.SetMass(ball, 2);
    world.AddImpulse(ball, {4, 0, 0});
    // The impulse changes the velocity immediately, before any step: 4 / 2 = 2.
    EXPECT_NEAR(world.LinearVelocity(ball).x, 2.0f, 1e-5f);  // impulse / mass
    Steps(50);
    // Height stays at 0 through 50 steps, which shows that gravity is off for this body.
    EXPECT_NEAR(world.Position(ball).y, 0.0f, 1e-6f);
    world.SetMass(ball, -3);
    // A negative mass is not kept as given; the body must always end up with a positive one.
    EXPECT_GT(world.Mass(ball), 0.0f);
}

}  // namespace
}  // namespace platform
