// Rays and sphere queries answered in closed form against the same queries sent through Bullet's
// own calls and algorithms, in one world: the same shapes, in the same order, at the same place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestShapes.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

constexpr int kSolid = 1, kOther = 3;
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}

using namespace test_shapes;

ShapeDesc Offset(ShapeDesc s, glm::vec3 center, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    s.center = center;
    s.rotation = rotation;
    return s;
}
glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

enum class State { Live, Trigger, Disabled, Destroyed };

struct Subject {
    ShapeDesc shape;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    BodyType type = BodyType::Static;
    int layer = kSolid;
    State state = State::Live;
    std::vector<ShapeDesc> more;  // further shapes: a compound
};

Subject At(ShapeDesc shape, glm::vec3 position, BodyType type = BodyType::Static) {
    return Subject{shape, position, glm::quat(1, 0, 0, 0), type};
}
Subject Turned(Subject s, glm::quat rotation) {
    s.rotation = rotation;
    return s;
}
Subject Plus(Subject s, std::vector<ShapeDesc> more) {
    s.more = std::move(more);
    return s;
}
Subject With(Subject s, State state, int layer = kSolid) {
    s.state = state;
    s.layer = layer;
    return s;
}

// A query near its own lane's origin. A sphere query expects a count of shapes; a ray the index
// of the subject it hits first (-1: none) and, when given, the exact distance to it.
struct Case {
    std::string name;
    std::vector<Subject> subjects;
    bool ray;
    glm::vec3 at;
    glm::vec3 direction;  // ray only
    float size;           // sphere radius or ray length, metres
    int expected;
    float distance = -1;
    uint32_t mask = Bit(kSolid);
    QueryTriggers triggers = QueryTriggers::Ignore;
    glm::vec3 normal{0};  // ray only, when given: the exact surface normal at the hit
};

Case Sphere(std::string name, std::vector<Subject> subjects, glm::vec3 at, float radius, int count) {
    return Case{std::move(name), std::move(subjects), false, at, glm::vec3(0), radius, count};
}
Case Ray(std::string name, std::vector<Subject> subjects, glm::vec3 from, glm::vec3 direction, float length,
         int hit, float distance = -1) {
    return Case{std::move(name), std::move(subjects), true, from, direction, length, hit, distance};
}
Case Facing(Case c, glm::vec3 normal) {
    c.normal = glm::normalize(normal);
    return c;
}
Case Masked(Case c, uint32_t mask, QueryTriggers triggers = QueryTriggers::Ignore) {
    c.mask = mask;
    c.triggers = triggers;
    return c;
}

// Eight upright capsules carried on kinematic bodies a metre above their origin, as the enemies'
// are, round a point, with boxes and balls among them.
std::vector<Subject> Crowd() {
    std::vector<Subject> crowd;
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * i + 10);
        crowd.push_back(Turned(At(Offset(Capsule(0.4f, 2), {0, 1, 0}),
                                  {1.5f * std::cos(a), 0, 1.5f * std::sin(a)}, BodyType::Kinematic),
                               Turn(30.0f * i, {0, 1, 0})));
    }
    crowd.push_back(At(Block({1, 2, 1}), {2.2f, 1, 0}));
    crowd.push_back(At(Block({1, 2, 1}), {-2.2f, 1, 0.3f}));
    crowd.push_back(At(Block({1, 2, 1}), {0, 1, 2.2f}));
    crowd.push_back(At(Ball(0.5f), {2.6f, 1, 2.6f}, BodyType::Dynamic));
    crowd.push_back(At(Ball(0.5f), {-2.6f, 1, -2.6f}, BodyType::Dynamic));
    return crowd;
}

std::vector<Case> Cases() {
    const float c45 = std::sqrt(0.5f);
    const glm::vec3 corner =
        glm::vec3(0.5f) + glm::normalize(glm::vec3(1)) * 0.49f;  // 1 cm into the sharp corner
    const glm::vec3 deeper = glm::vec3(0.5f) + glm::normalize(glm::vec3(1)) * 0.46f;  // 4 cm into it
    // A capsule lying along x, its body turned 30 degrees about y: its axis is (cos 30, 0, -sin 30).
    const Subject lying = Turned(At(Capsule(0.3f, 2, 0), {0, 0, 0}), Turn(30, {0, 1, 0}));
    const Subject enemy =
        Turned(At(Offset(Capsule(0.4f, 2), {0, 1, 0}), {0, 0, 0}, BodyType::Kinematic), Turn(90, {0, 1, 0}));
    // A dynamic body turns about its origin, so an offset shape gets a compound: Bullet's own path.
    const Subject compound = At(Offset(Capsule(0.4f, 2), {0, 1, 0}), {0, 0, 0}, BodyType::Dynamic);
    const Subject box = At(Block({1, 1, 1}), {0, 0, 0});
    const Subject ball = At(Ball(0.5f), {0, 0, 0});
    // A ball a metre up and a 1 x 0.5 x 2 box set off to (1.5, 0.5, 0) and turned 30 degrees
    // about y, on a dynamic body: a compound.
    const glm::quat childTurn = Turn(30, {0, 1, 0});
    const Subject turnedChild = Plus(At(Offset(Ball(0.3f), {0, 1, 0}), {0, 0, 0}, BodyType::Dynamic),
                                     {Offset(Block({1, 0.5f, 2}), {1.5f, 0.5f, 0}, childTurn)});
    // Points off the box child's face (along its own x) and its end (along its own z).
    auto boxFace = [&](float out) { return glm::vec3(1.5f, 0.5f, 0) + childTurn * glm::vec3(out, 0, 0); };
    auto boxEnd = [&](float out) { return glm::vec3(1.5f, 0.5f, 0) + childTurn * glm::vec3(0, 0, out); };
    // Six children: Bullet gives the compound a tree of its own, and its own algorithm decides.
    std::vector<ShapeDesc> fiveMore;
    for (int i = 1; i < 6; ++i)
        fiveMore.push_back(Offset(Ball(0.4f), {float(i), 0, 0}));
    const Subject sixBalls = Plus(At(Ball(0.4f), {0, 0, 0}, BodyType::Dynamic), fiveMore);
    Subject turnedKinematic = Turned(turnedChild, Turn(90, {0, 1, 0}));
    turnedKinematic.type = BodyType::Kinematic;
    return {
        Sphere("ball, 1 mm into it", {ball}, {1.2f, 0, 0}, 0.701f, 1),
        Sphere("ball, 1 mm off it", {ball}, {1.2f, 0, 0}, 0.699f, 0),
        Sphere("capsule side, into", {At(Capsule(0.4f, 2), {0, 1, 0})}, {1, 1.3f, 0}, 0.601f, 1),
        Sphere("capsule side, off", {At(Capsule(0.4f, 2), {0, 1, 0})}, {1, 1.3f, 0}, 0.599f, 0),
        Sphere("capsule cap, into", {At(Capsule(0.4f, 2), {0, 1, 0})}, {0.3f, 2.5f, 0}, 0.5497f, 1),
        Sphere("capsule cap, off", {At(Capsule(0.4f, 2), {0, 1, 0})}, {0.3f, 2.5f, 0}, 0.5477f, 0),
        Sphere("lying turned capsule, into", {lying}, {0, 0, 1}, 0.576f, 1),
        Sphere("lying turned capsule, off", {lying}, {0, 0, 1}, 0.556f, 0),
        Sphere("enemy's offset capsule, into", {enemy}, {0, 1.5f, 0.9f}, 0.51f, 1),
        Sphere("enemy's offset capsule, off", {enemy}, {0, 1.5f, 0.9f}, 0.49f, 0),
        Sphere("box face, into", {box}, {1, 0, 0}, 0.501f, 1),
        Sphere("box face, off", {box}, {1, 0, 0}, 0.499f, 0),
        Sphere("box corner, 1 cm into the sharp corner but off its rounding", {box}, corner, 0.5f, 0),
        Sphere("box corner, 4 cm into the sharp corner and into its rounding", {box}, deeper, 0.5f, 1),
        Sphere("turned long box, into", {Turned(At(Block({2, 1, 1}), {0, 0, 0}), Turn(45, {0, 1, 0}))},
               {1.5f * c45, 0, -1.5f * c45}, 0.51f, 1),
        Sphere("turned long box, off", {Turned(At(Block({2, 1, 1}), {0, 0, 0}), Turn(45, {0, 1, 0}))},
               {1.5f * c45, 0, -1.5f * c45}, 0.49f, 0),
        Sphere("tilted box, its edge", {Turned(At(Block({1, 1, 1}), {0, 0, 0}), Turn(45, {0, 0, 1}))},
               {0, 1.2f, 0}, 0.52f, 1),
        Sphere("tilted box, off its rounded edge",
               {Turned(At(Block({1, 1, 1}), {0, 0, 0}), Turn(45, {0, 0, 1}))}, {0, 1.2f, 0}, 0.5f, 0),
        Sphere("centre inside a box", {At(Block({3, 1, 3}), {0, 0, 0})}, {0.5f, 0.2f, -0.5f}, 0.1f, 1),
        Sphere("centre inside a capsule", {At(Capsule(0.4f, 2), {0, 1, 0})}, {0.1f, 1.5f, 0}, 0.05f, 1),
        Sphere("a trigger, ignored", {With(ball, State::Trigger)}, {0.8f, 0, 0}, 0.5f, 0),
        Masked(Sphere("a trigger, asked for", {With(ball, State::Trigger)}, {0.8f, 0, 0}, 0.5f, 1),
               Bit(kSolid), QueryTriggers::Collide),
        Sphere("a ball on a layer left out", {With(ball, State::Live, kOther)}, {0.8f, 0, 0}, 0.5f, 0),
        Masked(
            Sphere("a ball on a layer asked for", {With(ball, State::Live, kOther)}, {0.8f, 0, 0}, 0.5f, 1),
            Bit(kSolid) | Bit(kOther)),
        Sphere("a disabled ball", {With(ball, State::Disabled)}, {0.8f, 0, 0}, 0.5f, 0),
        Sphere("a destroyed ball", {With(ball, State::Destroyed)}, {0.8f, 0, 0}, 0.5f, 0),
        Sphere("a compound's capsule", {compound}, {0.9f, 1.5f, 0}, 0.51f, 1),
        Sphere("the crowd", Crowd(), {0, 1, 0}, 2, 11),
        Sphere("the crowd, a gun's reach", Crowd(), {0.3f, 1, -0.2f}, 10, 13),

        Ray("ball, head on", {ball}, {-5, 0, 0}, {1, 0, 0}, 10, 0, 4.5f),
        Facing(Ray("ball, grazed inside", {ball}, {-5, 0.499f, 0}, {1, 0, 0}, 10, 0,
                   5 - std::sqrt(0.25f - 0.249001f)),
               {-std::sqrt(0.25f - 0.249001f), 0.499f, 0}),
        Ray("ball, grazed outside", {ball}, {-5, 0.501f, 0}, {1, 0, 0}, 10, -1),
        Ray("capsule side", {At(Capsule(0.4f, 2), {0, 1, 0})}, {-5, 1.2f, 0}, {1, 0, 0}, 10, 0, 4.6f),
        Facing(Ray("capsule cap from above", {At(Capsule(0.4f, 2), {0, 1, 0})}, {0.1f, 5, 0}, {0, -1, 0}, 10,
                   0, 5 - (1.6f + std::sqrt(0.15f))),
               {0.1f, std::sqrt(0.15f), 0}),
        Ray("capsule cap, grazed", {At(Capsule(0.4f, 2), {0, 1, 0})}, {-5, 1.995f, 0}, {1, 0, 0}, 10, 0,
            5 - std::sqrt(0.16f - 0.395f * 0.395f)),
        Ray("capsule cap, passed over", {At(Capsule(0.4f, 2), {0, 1, 0})}, {-5, 2.005f, 0}, {1, 0, 0}, 10,
            -1),
        Ray("enemy's offset capsule", {enemy}, {0.1f, 1, -5}, {0, 0, 1}, 10, 0),
        Ray("lying turned capsule from above", {lying}, {0.4f, 3, 0.1f}, {0, -1, 0}, 10, 0),
        Ray("lying turned capsule, slanted", {lying}, {-4, 2, -3}, {1, -0.5f, 0.75f}, 10, 0),
        Ray("box face", {box}, {0, 0.3f, -5}, {0, 0, 1}, 10, 0, 4.5f),
        Facing(Ray("turned box face", {Turned(box, Turn(30, {0, 1, 0}))}, {-5, 0.1f, 0}, {1, 0, 0}, 10, 0,
                   5 - 0.5f / std::cos(glm::radians(30.0f))),
               Turn(30, {0, 1, 0}) * glm::vec3(-1, 0, 0)),
        Ray("tilted box, slanted", {Turned(box, Turn(40, {1, 1, 0}))}, {-3, 2, -4}, {0.6f, -0.4f, 0.8f}, 10,
            0),
        // Rays meet the sharp box, unlike sphere queries.
        Ray("box, by its edge", {box}, {-5, 0.49f, 0}, {1, 0, 0}, 10, 0, 4.5f),
        Ray("box, by its corner", {box}, {-5, 0.495f, 0.495f}, {1, 0, 0}, 10, 0, 4.5f),
        Ray("box, grazed", {box}, {-5, 0.501f, 0}, {1, 0, 0}, 10, -1),
        Ray("from inside a ball", {ball}, {0.1f, 0.1f, 0}, {1, 0, 0}, 10, -1),
        Ray("from inside a capsule", {At(Capsule(0.4f, 2), {0, 1, 0})}, {0, 1.7f, 0}, {0, 1, 0}, 10, -1),
        Ray("from inside a box, to the one behind", {box, At(Ball(0.5f), {3, 0, 0})}, {0.2f, 0, 0}, {1, 0, 0},
            10, 1, 2.3f),
        Ray("ending short of a ball", {ball}, {-5, 0, 0}, {1, 0, 0}, 4.49f, -1),
        Ray("ending just inside a ball", {ball}, {-5, 0, 0}, {1, 0, 0}, 4.51f, 0, 4.5f),
        Ray("zero direction", {ball}, {-5, 0, 0}, {0, 0, 0}, 10, -1),
        Ray("zero length", {ball}, {-5, 0, 0}, {1, 0, 0}, 0, -1),
        Ray("a trigger, ignored, the ball behind",
            {With(At(Block({1, 1, 1}), {-2, 0, 0}), State::Trigger), ball}, {-5, 0, 0}, {1, 0, 0}, 10, 1,
            4.5f),
        Masked(Ray("a trigger, asked for", {With(At(Block({1, 1, 1}), {-2, 0, 0}), State::Trigger), ball},
                   {-5, 0, 0}, {1, 0, 0}, 10, 0, 2.5f),
               Bit(kSolid), QueryTriggers::Collide),
        Ray("a ball on a layer left out", {With(At(Ball(0.5f), {-2, 0, 0}), State::Live, kOther), ball},
            {-5, 0, 0}, {1, 0, 0}, 10, 1, 4.5f),
        Masked(
            Ray("a ball on a layer asked for", {With(At(Ball(0.5f), {-2, 0, 0}), State::Live, kOther), ball},
                {-5, 0, 0}, {1, 0, 0}, 10, 0, 2.5f),
            Bit(kSolid) | Bit(kOther)),
        Ray("a disabled ball, the box behind", {With(At(Ball(0.5f), {-2, 0, 0}), State::Disabled), box},
            {-5, 0, 0}, {1, 0, 0}, 10, 1, 4.5f),
        Ray("a destroyed ball, the box behind", {With(At(Ball(0.5f), {-2, 0, 0}), State::Destroyed), box},
            {-5, 0, 0}, {1, 0, 0}, 10, 1, 4.5f),
        Ray("the nearest of a row made out of order",
            {At(Capsule(0.4f, 2), {6, 1, 0}), At(Capsule(0.4f, 2), {2, 1, 0}),
             At(Capsule(0.4f, 2), {4, 1, 0})},
            {-5, 1, 0}, {1, 0, 0}, 20, 1, 6.6f),
        Ray("a compound's capsule", {compound}, {-5, 1, 0}, {1, 0, 0}, 10, 0),
        Ray("through the crowd", Crowd(), {-8, 1, 0.25f}, {1, 0, 0}, 20, -2),
        Ray("across the crowd", Crowd(), {-6, 0.5f, -7}, {0.6f, 0.1f, 0.8f}, 20, -2),
        Ray("down into the crowd", Crowd(), {1.5f, 6, 0.3f}, {0, -1, 0}, 20, -2),

        // Rays short enough for the grid of the broadphase's boxes.
        Ray("short, ball head on", {ball}, {-1.5f, 0, 0}, {1, 0, 0}, 1.2f, 0, 1),
        Ray("short, a moving ball", {At(Ball(0.5f), {0, 0, 0}, BodyType::Dynamic)}, {-1.5f, 0.2f, 0},
            {1, 0, 0}, 1.2f, 0, 1.5f - std::sqrt(0.25f - 0.04f)),
        Ray("short, ending short of a ball", {ball}, {-1.5f, 0, 0}, {1, 0, 0}, 0.99f, -1),
        Ray("short, the enemy's offset capsule", {enemy}, {0.1f, 1, -1.5f}, {0, 0, 1}, 1.5f, 0),
        Ray("short, a compound's capsule", {compound}, {-1.5f, 1, 0}, {1, 0, 0}, 1.5f, 0),
        Ray("short, down onto a floor over many cells", {At(Block({36, 0.2f, 36}), {0, -1, 0})}, {5, 0, 5},
            {0, -1, 0}, 1.5f, 0, 0.9f),
        Ray("short, along a wall over several cells", {At(Block({30, 2, 0.5f}), {0, 0, 0})}, {10, 0, -1.25f},
            {0, 0, 1}, 1.5f, 0, 1),
        Ray("short, a trigger ignored, the ball behind",
            {With(At(Block({1, 1, 1}), {-1, 0, 0}), State::Trigger), ball}, {-2.5f, 0, 0}, {1, 0, 0}, 2.2f, 1,
            2),
        Masked(
            Ray("short, a trigger asked for", {With(At(Block({1, 1, 1}), {-1, 0, 0}), State::Trigger), ball},
                {-2.5f, 0, 0}, {1, 0, 0}, 2.2f, 0, 1),
            Bit(kSolid), QueryTriggers::Collide),
        Ray("short, a ball on a layer left out",
            {With(At(Ball(0.5f), {-1, 0, 0}), State::Live, kOther), ball}, {-2.5f, 0, 0}, {1, 0, 0}, 2.2f, 1,
            2),
        Masked(Ray("short, a ball on a layer asked for",
                   {With(At(Ball(0.5f), {-1, 0, 0}), State::Live, kOther), ball}, {-2.5f, 0, 0}, {1, 0, 0},
                   2.2f, 0, 1),
               Bit(kSolid) | Bit(kOther)),
        Ray("short, a disabled ball, the ball behind",
            {With(At(Ball(0.5f), {-1, 0, 0}), State::Disabled), ball}, {-2.5f, 0, 0}, {1, 0, 0}, 2.2f, 1, 2),
        Ray("short, a destroyed ball, the ball behind",
            {With(At(Ball(0.5f), {-1, 0, 0}), State::Destroyed), ball}, {-2.5f, 0, 0}, {1, 0, 0}, 2.2f, 1, 2),
        Ray("short, the nearest of a row made out of order",
            {At(Capsule(0.2f, 2), {1.2f, 1, 0}), At(Capsule(0.2f, 2), {0.4f, 1, 0}),
             At(Capsule(0.2f, 2), {0.8f, 1, 0})},
            {-0.5f, 1, 0}, {1, 0, 0}, 2, 1, 0.7f),
        // Moving bodies are met in order along x, so one of these two rays meets the farthest of
        // its file first: the nearer ones must still be weighed after that hit.
        Ray("short, the nearest of a moving file toward -x",
            {At(Ball(0.5f), {-2.2f, 0, 0}, BodyType::Kinematic),
             At(Ball(0.5f), {-2, 0, 0}, BodyType::Kinematic),
             At(Ball(0.5f), {-1.95f, 0, 0}, BodyType::Kinematic)},
            {0, 0, 0}, {-1, 0, 0}, 2.5f, 2, 1.45f),
        Ray("short, the nearest of a moving file toward +x",
            {At(Ball(0.5f), {2.2f, 0, 0}, BodyType::Kinematic),
             At(Ball(0.5f), {2, 0, 0}, BodyType::Kinematic),
             At(Ball(0.5f), {1.95f, 0, 0}, BodyType::Kinematic)},
            {0, 0, 0}, {1, 0, 0}, 2.5f, 2, 1.45f),
        Ray("short, into the crowd", Crowd(), {-3, 1, 0.25f}, {1, 0, 0}, 2.5f, -2),
        Ray("short, inside the crowd", Crowd(), {0, 0.8f, 0}, {0.6f, 0, 0.8f}, 2.5f, -2),

        // A compound of a ball and a box set off and turned: each child where the body puts it.
        Sphere("a compound's turned box, into", {turnedChild}, boxFace(0.6f), 0.11f, 1),
        Sphere("a compound's turned box, off", {turnedChild}, boxFace(0.6f), 0.09f, 0),
        Sphere("a compound's turned box, by its end", {turnedChild}, boxEnd(1.05f), 0.06f, 1),
        Sphere("a compound's turned box, off its end", {turnedChild}, boxEnd(1.05f), 0.04f, 0),
        Sphere("a compound's ball alone", {turnedChild}, {-0.5f, 1, 0}, 0.25f, 1),
        Sphere("a compound, both children", {turnedChild}, {0.75f, 0.75f, 0}, 0.8f, 2),
        Sphere("a turned kinematic compound, its box", {turnedKinematic}, Turn(90, {0, 1, 0}) * boxFace(0.6f),
               0.11f, 1),
        Sphere("a compound of six balls, its last two", {sixBalls}, {4.5f, 0, 0}, 0.2f, 2),
        Masked(Sphere("a compound trigger, asked for", {With(turnedChild, State::Trigger)}, boxFace(0.6f),
                      0.11f, 1),
               Bit(kSolid), QueryTriggers::Collide),
        Sphere("a compound trigger, ignored", {With(turnedChild, State::Trigger)}, boxFace(0.6f), 0.11f, 0),
    };
}

// A ray through the grid of the broadphase's boxes, after checking that walking the trees gives
// exactly the same answer, to the last bit.
bool GridRay(PhysicsWorld& world, glm::vec3 from, glm::vec3 direction, float length, uint32_t mask,
             RayHit& hit, QueryTriggers triggers = QueryTriggers::Ignore) {
    RayHit walked;
    world.SetGridRays(false);
    const bool walkHit = world.Raycast(from, direction, length, mask, walked, triggers);
    world.SetGridRays(true);
    const bool gridHit = world.Raycast(from, direction, length, mask, hit, triggers);
    EXPECT_EQ(gridHit, walkHit);
    if (gridHit && walkHit) {
        EXPECT_EQ(hit.shape.body, walked.shape.body);
        EXPECT_EQ(hit.shape.shape, walked.shape.shape);
        EXPECT_EQ(hit.point, walked.point);
        EXPECT_EQ(hit.normal, walked.normal);
        EXPECT_EQ(hit.distance, walked.distance);
    }
    return gridHit;
}

// Each case in its own lane, far enough from the others that no query reaches another lane, and
// more bodies on the queried layer than the world tests one by one, so queries walk its trees.
class ClosedFormQueriesTest : public ::testing::Test {
protected:
    static constexpr float kLane = 40;

    void Build(const std::vector<Case>& cases) {
        tags.resize(cases.size() * 16);
        for (size_t k = 0; k < cases.size(); ++k) {
            for (size_t i = 0; i < cases[k].subjects.size(); ++i) {
                const Subject& s = cases[k].subjects[i];
                BodyDesc d;
                d.type = s.type;
                d.layer = s.layer;
                d.isTrigger = s.state == State::Trigger;
                d.position = s.position + Lane(k);
                d.rotation = s.rotation;
                d.useGravity = false;
                BodyId id = world.CreateBody(d);
                std::vector<ShapeDesc> shapes = {s.shape};
                shapes.insert(shapes.end(), s.more.begin(), s.more.end());
                for (ShapeDesc& shape : shapes)
                    shape.userData = &tags[k * 16 + i];
                world.SetShapes(id, shapes);
                if (s.state == State::Disabled)
                    world.SetEnabled(id, false);
                if (s.state == State::Destroyed)
                    world.DestroyBody(id);
            }
        }
        world.Step(kFixedTimeStep);
    }
    static glm::vec3 Lane(size_t k) { return glm::vec3(float(k % 8) * kLane, 0, float(k / 8) * kLane); }
    int SubjectOf(size_t k, const void* user) const {
        const int i =
            static_cast<int>(static_cast<const int*>(user) - tags.data()) - static_cast<int>(k * 16);
        return i >= 0 && i < 16 ? i : -100;
    }

    PhysicsWorld world;
    std::vector<int> tags;
};

TEST_F(ClosedFormQueriesTest, AgreeWithBulletsOwnAlgorithms) {
    const std::vector<Case> cases = Cases();
    Build(cases);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const glm::vec3 at = c.at + Lane(k);
        if (!c.ray) {
            std::vector<ShapeRef> closed, bullet;
            world.SetClosedFormQueries(true);
            world.OverlapSphere(at, c.size, c.mask, closed, c.triggers);
            const bool closedAny = world.CheckSphere(at, c.size, c.mask, c.triggers);
            world.SetClosedFormQueries(false);
            world.OverlapSphere(at, c.size, c.mask, bullet, c.triggers);
            const bool bulletAny = world.CheckSphere(at, c.size, c.mask, c.triggers);
            EXPECT_EQ(closed.size(), bullet.size());
            for (size_t i = 0; i < std::min(closed.size(), bullet.size()); ++i) {
                EXPECT_EQ(closed[i].body, bullet[i].body) << "result " << i;
                EXPECT_EQ(closed[i].shape, bullet[i].shape) << "result " << i;
            }
            EXPECT_EQ(static_cast<int>(closed.size()), c.expected);
            EXPECT_EQ(closedAny, c.expected > 0);
            EXPECT_EQ(bulletAny, c.expected > 0);
            continue;
        }
        RayHit closed, bullet;
        world.SetClosedFormQueries(true);
        const bool closedHit = GridRay(world, at, c.direction, c.size, c.mask, closed, c.triggers);
        world.SetClosedFormQueries(false);
        const bool bulletHit = world.Raycast(at, c.direction, c.size, c.mask, bullet, c.triggers);
        EXPECT_EQ(closedHit, bulletHit);
        // -2: some shape of the case, whichever Bullet finds first.
        EXPECT_EQ(closedHit, c.expected != -1);
        if (!closedHit || !bulletHit)
            continue;
        EXPECT_EQ(closed.shape.body, bullet.shape.body);
        EXPECT_EQ(closed.shape.shape, bullet.shape.shape);
        if (c.expected >= 0) {
            EXPECT_EQ(SubjectOf(k, closed.shape.shapeUserData), c.expected);
        }
        if (c.distance >= 0) {
            EXPECT_NEAR(closed.distance, c.distance, 1e-4f);
        }
        // Bullet's ray search stops short of the surface, by up to a centimetre, more on a ray that
        // only just grazes a round shape; its normal is the one at the point where it stopped.
        EXPECT_GE(closed.distance, bullet.distance - 1e-4f);
        EXPECT_NEAR(closed.distance, bullet.distance, 1.5e-2f);
        EXPECT_LT(glm::length(closed.point - bullet.point), 1.5e-2f);
        EXPECT_GT(glm::dot(closed.normal, bullet.normal), 0.99f);
        if (c.normal != glm::vec3(0)) {
            EXPECT_GT(glm::dot(closed.normal, c.normal), 0.99999f);
        }
        EXPECT_NEAR(glm::length(closed.point - (at + glm::normalize(c.direction) * closed.distance)), 0,
                    1e-4f);
    }
}

// A level's world (a floor, walls, a crowd of carried capsules, crates, loose balls, a trigger
// zone), asked a lattice of bullets' short rays after each kind of change a frame makes between
// two steps; every answer must be the walk's, and the probes' the ones each change calls for.
class ShortRaysTest : public ::testing::Test {
protected:
    static constexpr uint32_t kMask = Bit(kSolid);

    void SetUp() override {
        Add(At(Block({40, 0.2f, 40}), {0, -0.1f, 0}));
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side < 2;
            const float at = side % 2 ? 19.5f : -19.5f;
            Add(At(Block(alongX ? glm::vec3(40, 3, 1) : glm::vec3(1, 3, 40)),
                   alongX ? glm::vec3(0, 1.5f, at) : glm::vec3(at, 1.5f, 0)));
        }
        for (int i = 0; i < 60; ++i)
            crowd.push_back(
                Add(Turned(At(Offset(Capsule(0.4f, 2), {0, 1, 0}),
                              {-6 + (i % 10) * 1.3f, 0, -5 + (i / 10) * 1.3f}, BodyType::Kinematic),
                           Turn(17.0f * i, {0, 1, 0}))));
        for (int i = 0; i < 8; ++i)
            Add(Turned(At(Block({1, 1.5f, 1}), {-8 + i * 2.3f, 0.75f, 6}), Turn(11.0f * i, {0, 1, 0})));
        for (int i = 0; i < 6; ++i)
            Add(At(Ball(0.3f), {-7 + i * 2.5f, 0.6f, -8}, BodyType::Dynamic));
        Add(With(At(Block({4, 2, 4}), {-2, 1, -2}), State::Trigger));
        spare = Add(At(Block({0.5f, 0.5f, 0.5f}), {-15, 0.25f, 15}));
        world.Step(kFixedTimeStep);
    }
    BodyId Add(const Subject& s) {
        BodyDesc d;
        d.type = s.type;
        d.layer = s.layer;
        d.isTrigger = s.state == State::Trigger;
        d.position = s.position;
        d.rotation = s.rotation;
        d.useGravity = false;
        const BodyId id = world.CreateBody(d);
        world.SetShapes(id, std::span<const ShapeDesc>(&s.shape, 1));
        return id;
    }
    // Short rays over the crowd's ground, in four headings, some ending on whole and even metres.
    int Lattice() {
        int hits = 0;
        int k = 0;
        for (float x = -9.5f; x < 10; x += 0.7f)
            for (float z = -9; z < 9; z += 0.9f, ++k) {
                const glm::vec3 headings[4] = {{1, 0, 0}, {0, 0, 1}, {-0.6f, 0, 0.8f}, {0.3f, -0.2f, -0.9f}};
                const glm::vec3 from(x, 0.4f + 0.3f * float(k % 5), z);
                const float length = k % 3 == 0 ? 2 - (x - std::floor(x)) : 0.6f;
                RayHit hit;
                hits += GridRay(world, from, headings[k % 4], length, kMask, hit);
                GridRay(world, from, headings[k % 4], length, kMask, hit, QueryTriggers::Collide);
            }
        return hits;
    }
    // The probe ray through the empty corner of the arena, along x at (x, 1, z) for 2 m.
    bool Probe(RayHit& hit) { return GridRay(world, {12, 1, 12}, {1, 0, 0}, 2, kMask, hit); }

    PhysicsWorld world;
    std::vector<BodyId> crowd;
    BodyId spare;  // a static crate far off, there from the start
};

TEST_F(ShortRaysTest, AnswerAsTheTreeWalkDoesAsBodiesChangeBetweenSteps) {
    EXPECT_GT(Lattice(), 40);
    RayHit hit;
    EXPECT_FALSE(Probe(hit));

    // A body moved into the probe's way with no step.
    world.SetPose(crowd[0], {13, 0, 12}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, crowd[0]);
    EXPECT_NEAR(hit.distance, 0.6f, 1e-4f);
    Lattice();

    // A body added nearer.
    const BodyId added = Add(At(Ball(0.2f), {12.5f, 1, 12}, BodyType::Dynamic));
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, added);
    EXPECT_NEAR(hit.distance, 0.3f, 1e-4f);

    // Disabled, enabled again, and grown.
    world.SetEnabled(added, false);
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, crowd[0]);
    world.SetEnabled(added, true);
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, added);
    const ShapeDesc bigger = Ball(0.4f);
    world.SetShapes(added, std::span<const ShapeDesc>(&bigger, 1));
    ASSERT_TRUE(Probe(hit));
    EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);

    // Removed: the moved capsule behind it again; then that one carried away by a kinematic
    // move, whose leaf stays where it was until the step.
    world.DestroyBody(added);
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, crowd[0]);
    world.MoveKinematic(crowd[0], {12, 0, 14}, glm::quat(1, 0, 0, 0));
    Probe(hit);
    world.MoveKinematic(crowd[1], {13.2f, 0, 12}, glm::quat(1, 0, 0, 0));
    Probe(hit);
    Lattice();
    world.Step(kFixedTimeStep);
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, crowd[1]);
    EXPECT_NEAR(hit.distance, 0.8f, 1e-4f);

    // A fixed crate put in the way, nearer, then taken away.
    const BodyId crate = Add(At(Block({0.5f, 0.5f, 0.5f}), {12.75f, 1, 12}));
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, crate);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    world.SetPose(crate, {12.75f, 3, 12}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, crowd[1]);
    world.SetLayer(crowd[1], kOther);
    EXPECT_FALSE(Probe(hit));
    Lattice();
    // A static crate that was in the grid from the start, moved into the way.
    world.SetPose(spare, {13.5f, 1, 12}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, spare);
    EXPECT_NEAR(hit.distance, 1.25f, 1e-4f);
    // Steps later Bullet has it among the settled bodies again, where the grid reads it.
    for (int i = 0; i < 3; ++i)
        world.Step(kFixedTimeStep);
    ASSERT_TRUE(Probe(hit));
    EXPECT_EQ(hit.shape.body, spare);

    // Two crates stacked, a ray along their seam: both are hit at the same distance, and which
    // one is the walk's order's choice.
    const BodyId low = Add(At(Block({1, 1, 1}), {15, 0.5f, 15}));
    const BodyId high = Add(At(Block({1, 1, 1}), {15, 1.5f, 15}, BodyType::Kinematic));
    ASSERT_TRUE(GridRay(world, {14, 1, 15}, {1, 0, 0}, 1.5f, kMask, hit));
    EXPECT_TRUE(hit.shape.body == low || hit.shape.body == high);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);

    // A dynamic ball asleep rests among the settled bodies, with the static ones.
    const BodyId sleeper = Add(At(Ball(0.3f), {16.5f, 1, 12}, BodyType::Dynamic));
    world.Sleep(sleeper);
    for (int i = 0; i < 3; ++i)
        world.Step(kFixedTimeStep);
    ASSERT_TRUE(GridRay(world, {15.5f, 1, 12}, {1, 0, 0}, 1.5f, kMask, hit));
    EXPECT_EQ(hit.shape.body, sleeper);
    EXPECT_NEAR(hit.distance, 0.7f, 1e-4f);

    // More changes than the grid lists: it is built again.
    for (std::size_t i = 2; i < crowd.size(); ++i)
        world.SetPose(crowd[i], world.Position(crowd[i]) + glm::vec3(0.05f, 0, 0), world.Rotation(crowd[i]));
    EXPECT_GT(Lattice(), 40);
    world.Step(kFixedTimeStep);
    EXPECT_GT(Lattice(), 40);

    // A moving zone grown between steps over a ray far from where it starts: wider than the
    // moving bodies' slab of any short ray.
    const BodyId zone = Add(With(At(Block({1, 1, 1}), {22, 1, 16.5f}, BodyType::Kinematic), State::Trigger));
    world.Step(kFixedTimeStep);
    EXPECT_FALSE(GridRay(world, {12, 1, 16.5f}, {1, 0, 0}, 2, kMask, hit, QueryTriggers::Collide));
    const ShapeDesc wide = Block({18, 1, 1});
    world.SetShapes(zone, std::span<const ShapeDesc>(&wide, 1));
    ASSERT_TRUE(GridRay(world, {12, 1, 16.5f}, {1, 0, 0}, 2, kMask, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.shape.body, zone);
    EXPECT_NEAR(hit.distance, 1, 1e-4f);
    EXPECT_FALSE(GridRay(world, {12, 1, 16.5f}, {1, 0, 0}, 2, kMask, hit));
}

}  // namespace
}  // namespace platform
