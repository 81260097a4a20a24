/*
 * Checks the physics components as game code uses them, inside a running World: objects get
 * colliders and rigid bodies, frames are run, and the results are read back from transforms,
 * Physics queries and TriggerSpy records. A spy record reads frame:call:other object, so the tests
 * can pin down the frame in which a contact began or ended. When a change becomes visible matters
 * throughout: switching a collider or resizing it must show in the next query, while a new layer
 * or scale is looked for after a step. Loops that reuse one spot destroy their objects
 * immediately, so that one case cannot touch the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TriggerSpy.h"
#include "support/WorldTest.h"

namespace platform {
namespace {

// Queries take layer masks, not layer numbers: layer 8 is 256, and ~Bit(8) stands for every layer
// but that one.
constexpr int Bit(int layer) {
    return 1 << layer;
}

using brelka::test::TriggerSpy;

// Each frame's physics step is one 0.02 s step, so frame numbers and step numbers agree.
class PhysicsComponentsTest : public brelka::test::WorldTest {
protected:
    // Static because the constructor calls it for the base's argument, before there is an object
    // to call it on.
    static WorldOptions StepPerFrame() {
        WorldOptions options;
        options.fixedFrameDelta = kFixedTimeStep;
        return options;
    }
    // The base is built before the members, so console() can already be called here; only the
    // recorder's address is kept.
    PhysicsComponentsTest() : WorldTest(StepPerFrame()), console_(&console()) {}

    // Place and layer are set before the caller adds any component, so a collider starts out where
    // it belongs.
    GameObject* Object(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // The box stays static until the caller gives its object a Rigidbody.
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // One metre thick and centred at y = -0.5, so the top lies at y = 0 and a resting 1 m crate
    // has its centre at 0.5.
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40})->gameObject(); }

    brelka::test::ConsoleRecorder* console_;
};

TEST_F(PhysicsComponentsTest, RaycastStopsAtTheNearerColliderAndSkipsMaskedLayers) {
    Box("Near", {0, 0, 5}, {1, 1, 1}, 8);
    // The far collider sits on a child of a turned rigid body, 2 m from the body's origin:
    // it is a shape of the body's, and the struck object is the body's.
    GameObject* body = Object("Body", {0, 0, 12}, 9);
    // The turn makes the part's local offset differ from its world offset, so a shape placed
    // without regard to the body's rotation would miss the ray.
    body->transform()->SetRotation(Euler(0, 90, 0));
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    // Placed in the world first and parented afterwards: the distances below rely on the part
    // staying at z = 10 when it gets its parent.
    GameObject* part = Object("Part", {0, 0, 10}, 9);
    part->transform()->SetParent(body->transform());
    part->AddComponent<SphereCollider>();
    ASSERT_EQ(part->GetComponent<SphereCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());

    // The collider that was struck and the object the hit's transform belongs to are named apart,
    // as they differ for a shape on a body's child.
    struct Case {
        int mask;
        const char* collider;
        const char* object;
        float distance;
    };
    // The near box is centred at z = 5 with half a metre to its face, hence 4.5; the sphere at z =
    // 10 is met at 9.5.
    const Case cases[] = {
        {Physics::AllLayers, "Near", "Near", 4.5f},
        {~Bit(8), "Part", "Body", 9.5f},
        {Bit(9), "Part", "Body", 9.5f},
        {~(Bit(8) | Bit(9)), nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The direction is 3 long on purpose: distances must come out in metres, not in multiples
        // of the direction.
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 3}, 50, c.mask);
        ASSERT_EQ(hit.has_value(), c.collider != nullptr);
        if (!hit)
            continue;
        EXPECT_EQ(hit->collider->name(), c.collider);
        EXPECT_EQ(hit->transform->gameObject()->name(), c.object);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    }
    // A 4 m ray ends half a metre short of the near face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Physics::AllLayers));
}

TEST_F(PhysicsComponentsTest, OverlapSphereHonoursTheMaskAndSkipsObjectsBeingDestroyed) {
    Box("A", {1, 0, 0}, {1, 1, 1}, 3);
    Box("B", {-1, 0, 0}, {1, 1, 1}, 4);
    GameObject* doomed = Box("C", {0, 1, 0}, {1, 1, 1}, 4)->gameObject();
    Box("Far", {5, 0, 0}, {1, 1, 1}, 3);
    // Sorted, so that the comparisons do not depend on the order in which the overlap finds its
    // colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Far's nearest face is at x = 4.5, well outside the 1.5 m sphere; the other three boxes start
    // half a metre from the centre.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, Bit(3))), (std::vector<std::string>{"A"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, Bit(4))), (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 1.5f, Bit(3)));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.5f, Bit(5)));
    // No frame runs after this, so the queries below must pass over the object while its
    // destruction is still pending.
    world().Destroy(doomed);
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, Bit(4))), (std::vector<std::string>{"B"}));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.2f, 0}, 0.2f, Bit(4)));     // only C was there
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Bit(4)));  // C is going, nothing below
}

// A kinematic body walks 0.4 m per frame along x through a 2 m trigger zone at the origin.
// Its 1 m box overlaps the zone while |x| < 1.5.
TEST_F(PhysicsComponentsTest, TriggerEnterStayAndExitArriveInTheRightFramesOnBothObjects) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2})->gameObject();
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneSpy = zone->AddComponent<TriggerSpy>();
    GameObject* walker = Box("Walker", {-3, 0, 0}, {1, 1, 1})->gameObject();
    walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* walkerSpy = walker->AddComponent<TriggerSpy>();

    // Sixteen frames carry the walker to x = 3.4, four frames past the exit, so a repeated Exit or
    // a late Stay would be caught too.
    for (int frame = 1; frame <= 16; ++frame) {
        // Placed before the frame: frame f's step sees x = -3 + 0.4 f.
        walker->transform()->SetPosition({-3 + 0.4f * frame, 0, 0});
        world().Step();
    }
    // Inside from x = -1.4 (frame 4) to x = 1.4 (frame 11); out again at x = 1.8 (frame 12).
    EXPECT_EQ(zoneSpy->Of("Enter"), (std::vector<std::string>{"4:Enter:Walker"}));
    // One Stay for each of frames 5 to 11; the frame that raises Enter raises no Stay, and neither
    // does the one that raises Exit.
    ASSERT_EQ(zoneSpy->Of("Stay").size(), 7u);
    EXPECT_EQ(zoneSpy->Of("Stay").front(), "5:Stay:Walker");
    EXPECT_EQ(zoneSpy->Of("Stay").back(), "11:Stay:Walker");
    EXPECT_EQ(zoneSpy->Of("Exit"), (std::vector<std::string>{"12:Exit:Walker"}));
    EXPECT_EQ(walkerSpy->Of("Enter"), (std::vector<std::string>{"4:Enter:Zone"}));
    EXPECT_EQ(walkerSpy->Of("Stay").size(), 7u);
    EXPECT_EQ(walkerSpy->Of("Exit"), (std::vector<std::string>{"12:Exit:Zone"}));
}

// The sensor reaches x = 1.5 at first, a metre short of the crate's face at 2.5. Moving the hero
// to 1.5 takes the child along and stretches that reach to 3, half a metre into the crate.
TEST_F(PhysicsComponentsTest, AChildTriggerReportsToTheRigidbodyObjectAndNotAgainstItsOwnBody) {
    GameObject* hero = Object("Hero", {0, 1, 0});
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    hero->AddComponent<CapsuleCollider>();
    auto* heroSpy = hero->AddComponent<TriggerSpy>();
    GameObject* volume = Object("Volume", {0, 1, 0});
    volume->transform()->SetParent(hero->transform());
    auto* sensor = volume->AddComponent<SphereCollider>();
    sensor->SetRadius(1.5f);
    sensor->SetIsTrigger(true);
    auto* volumeSpy = volume->AddComponent<TriggerSpy>();
    volumeSpy->SetEnabled(false);  // trigger calls reach disabled components too
    Box("Crate", {3, 1, 0}, {1, 1, 1});

    Frames(2);
    EXPECT_TRUE(heroSpy->calls.empty());  // the volume overlaps the hero's own capsule only
    EXPECT_EQ(sensor->attachedRigidbody(), hero->GetComponent<Rigidbody>());

    hero->transform()->SetPosition({1.5f, 1, 0});
    Frames(1);
    // Comparing the whole list also shows that the hero is told once, although both its capsule
    // and its sensor belong to the same body.
    EXPECT_EQ(heroSpy->calls, (std::vector<std::string>{"3:Enter:Crate"}));
    EXPECT_EQ(volumeSpy->calls, (std::vector<std::string>{"3:Enter:Crate"}));
}

TEST_F(PhysicsComponentsTest, DisablingAColliderEndsItsContactsSilentlyAndEnablingEntersAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2})->gameObject();
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* spy = zone->AddComponent<TriggerSpy>();
    GameObject* visitor = Object("Visitor", {0, 0, 0});
    visitor->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* collider = visitor->AddComponent<SphereCollider>();
    Frames(2);
    collider->SetEnabled(false);
    // Asked before any frame runs, so disabling must take the shape out of queries at once. The
    // zone still covers this point, so the default query must also pass over triggers.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    Frames(2);
    collider->SetEnabled(true);
    Frames(1);
    // Frames 3 and 4 pass with the collider off and leave no record, not even an Exit; the return
    // in frame 5 counts as a new contact, hence Enter and not Stay.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"1:Enter:Visitor", "2:Stay:Visitor", "5:Enter:Visitor"}));
}

TEST_F(PhysicsComponentsTest, ABodyWhoseColliderComesBackIsFoundWhereItsTransformIsNow) {
    // As a pooled enemy: collider off, moved while off, collider on again.
    GameObject* enemy = Object("Enemy", {0, 0, 0}, 6);
    auto* collider = enemy->AddComponent<SphereCollider>();
    enemy->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Frames(1);
    collider->SetEnabled(false);
    Frames(1);
    // The transform moves while there is no active shape to follow it. No step runs between
    // enabling and the checks, so a place remembered from before would be found at x = 0.
    enemy->transform()->SetPosition({8, 0, 0});
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere({8, 0, 0}, 0.1f, Bit(6)));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(6)));
}

// A search that keeps what it learnt of a layer's colliders trusts them to count each change
// of whether they take part, on their object's layer (World::LayerChanges).
TEST_F(PhysicsComponentsTest, AColliderCountsEveryChangeOfWhetherItTakesPartOnItsLayer) {
    BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1}, 6);
    GameObject* bystander = Object("Bystander", {5, 0, 0}, 2);
    bystander->AddComponent<SphereCollider>();
    // The steps run in order on one box, each starting from the state the last one left; "turned
    // off again" means nothing unless "turned off" came before it.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool grows;  // the box's layer count must grow; the bystander's must stand still
    };
    const std::vector<Step> steps = {
        {"turned off", [&] { box->SetEnabled(false); }, true},
        {"turned off again", [&] { box->SetEnabled(false); }, false},
        {"turned on", [&] { box->SetEnabled(true); }, true},
        {"made a trigger", [&] { box->SetIsTrigger(true); }, true},
        {"made a trigger again", [&] { box->SetIsTrigger(true); }, false},
        {"made solid", [&] { box->SetIsTrigger(false); }, true},
        {"resized",
         [&] {
             // A new size changes the shape but not whether the collider takes part, so it must
             // not count.
             box->SetSize({2, 2, 2});
         },
         false},
        {"stepped", [&] { Frames(1); }, false},
        {"destroyed", [&] { world().Destroy(box); }, true},
    };
    for (const Step& step : steps) {
        // Both counts are read afresh before each change, so a step is judged by its own effect
        // and not by the sum so far.
        const std::uint64_t mine = world().LayerChanges(Bit(6));
        const std::uint64_t theirs = world().LayerChanges(Bit(2));
        step.change();
        // Only a difference is asked for, not a growth of exactly one: a change may count more
        // than once, but a repeat that changes nothing must leave the number alone.
        EXPECT_EQ(world().LayerChanges(Bit(6)) != mine, step.grows) << step.what;
        EXPECT_EQ(world().LayerChanges(Bit(2)), theirs) << step.what;
    }
}

TEST_F(PhysicsComponentsTest, ATriggerHandlerThatThrowsIsLoggedAndOthersStillHear) {
    struct Thrower : Component {
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2})->gameObject();
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Added before the spy, so that a dispatch going in this order and stopped by the exception
    // would leave the spy without its call.
    zone->AddComponent<Thrower>();
    auto* spy = zone->AddComponent<TriggerSpy>();
    GameObject* visitor = Object("Visitor", {0, 0, 0});
    visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    visitor->AddComponent<SphereCollider>();
    Frames(1);
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"1:Enter:Visitor"}));
    EXPECT_TRUE(console_->Contains("OnTriggerEnter: boom", LogType::Exception));
}

TEST_F(PhysicsComponentsTest, TriggerContactsSurviveShapeChangesOfTheZone) {
    // A visitor rests inside a zone whose shape keeps changing (a tweened scale, an edit).
    struct Change {
        const char* what;
        // Gets the frame number so that the shape differs from one step to the next, and jumps
        // back when the remainder wraps: the scale climbs from 1.0 to 1.2 over five frames, then
        // drops to 1.0.
        std::function<void(BoxCollider&, int frame)> apply;
    };
    const Change changes[] = {
        {"scale",
         [](BoxCollider& b, int f) { b.transform()->SetLocalScale(Vector3(1.0f + 0.05f * (f % 5))); }},
        {"size", [](BoxCollider& b, int f) { b.SetSize(Vector3(2.0f + 0.1f * (f % 3))); }},
        {"centre",
         [](BoxCollider& b, int f) {
             // The largest shift is 0.15 m, which leaves the near side at x = -0.85, still far
             // outside the visitor's 0.2 m radius.
             b.SetCenter({0.05f * (f % 4), 0, 0});
         }},
    };
    for (const Change& change : changes) {
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone->SetIsTrigger(true);
        auto* spy = zone->gameObject()->AddComponent<TriggerSpy>();
        GameObject* visitor = Object("Visitor", {0, 0, 0});
        visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        visitor->AddComponent<SphereCollider>()->SetRadius(0.2f);
        for (int f = 0; f < 20; ++f) {
            change.apply(*zone, f);
            world().Step();
        }
        // The overlap is never really broken in the 20 steps, so they must give one Enter and 19
        // Stays. A shape rebuilt as if it were new would show up as extra Enters or as Exits.
        EXPECT_EQ(spy->Of("Enter").size(), 1u) << change.what;
        EXPECT_TRUE(spy->Of("Exit").empty()) << change.what;
        EXPECT_EQ(spy->Of("Stay").size(), 19u) << change.what;
        // Both go at once: a visitor left at the origin would enter the next case's zone as well
        // and spoil its counts.
        world().DestroyImmediate(zone->gameObject());
        world().DestroyImmediate(visitor);
    }
}

TEST_F(PhysicsComponentsTest, AColliderThatLeavesItsRigidbodyEndsItsContactsWithExits) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    auto* spy = zone->gameObject()->AddComponent<TriggerSpy>();
    GameObject* visitor = Object("Visitor", {0, 0, 0});
    auto* body = visitor->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    visitor->AddComponent<SphereCollider>();
    Frames(1);
    // Without its body the sphere is static, and a static pair raises nothing: the contact
    // ends here, and the zone hears so.
    world().Destroy(body);
    Frames(2);
    // Destroying the body is not immediate: frame 2 still reports a Stay, and the Exit follows
    // within the same frame. Frame 3 adds nothing, though the sphere is still inside the zone.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"1:Enter:Visitor", "2:Stay:Visitor", "2:Exit:Visitor"}));
}

// Sets its rigid body's velocity every frame, as the character's movement does: the walking
// speed along +x plus the gravity term pressing it into the floor.
class VelocityDriver : public Component {
public:
    float speed = 8;
    // Friction can slow the body only until the next Update puts the full speed back, so the
    // average speed shows how much the floor takes off in each step.
    void Update() override { gameObject()->GetComponent<Rigidbody>()->SetVelocity({speed, -9.8f, 0}); }
};

TEST_F(PhysicsComponentsTest, FrictionFollowsTheMaterialsOfBothSurfaces) {
    Floor();
    PhysicsMaterial slick;
    slick.friction = 0;
    // With Minimum the zero decides, whatever friction the floor brings.
    slick.frictionCombine = PhysicsMaterialCombine::Minimum;
    struct Case {
        const char* what;
        PhysicsMaterial material;
        float speed;
        float minAverage, maxAverage;  // metres per second over one second on the floor
    };
    const Case cases[] = {
        {"frictionless character, full speed", slick, 8.0f, 7.6f, 8.3f},
        {"frictionless character, slow walk does not stick", slick, 2.0f, 1.8f, 2.1f},
        {"default surfaces grip it", PhysicsMaterial{}, 8.0f, 3.0f, 5.5f},
        {"a grippy character with Maximum sticks",
         PhysicsMaterial{1.0f, 0.0f, PhysicsMaterialCombine::Maximum}, 8.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        GameObject* hero = Object("Hero", {0, 1, 0});
        auto* capsule = hero->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetMaterial(c.material);
        // Without this the capsule could topple, and rolling would blur what friction does to its
        // sliding.
        hero->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
        hero->AddComponent<VelocityDriver>()->speed = c.speed;
        Frames(25);  // settle on the floor
        // Taken after settling, so the landing does not count; over exactly one second the
        // distance in metres equals the average speed.
        const float start = hero->transform()->position().x;
        world().StepSeconds(1.0);
        const float average = hero->transform()->position().x - start;
        EXPECT_GE(average, c.minAverage) << c.what;
        EXPECT_LE(average, c.maxAverage) << c.what;
        world().DestroyImmediate(hero);
    }
}

// Moves its rigid body along +x at a set speed every physics step.
class Walker : public Component {
public:
    float speed = 2;
    void FixedUpdate() override {
        auto* body = gameObject()->GetComponent<Rigidbody>();
        // Keeps the vertical speed the body already has, so gravity and the floor still act on it;
        // writing 0 there would cancel its fall at every step.
        body->SetVelocity({speed, body->velocity().y, 0});
    }
};

TEST_F(PhysicsComponentsTest, AMovingBodyPushesADynamicObstacle) {
    Floor();
    GameObject* obstacle = Box("Obstacle", {0, 0.5f, 0}, {1, 1, 1})->gameObject();
    obstacle->AddComponent<Rigidbody>();
    GameObject* hero = Object("Hero", {-2, 1, 0});
    auto* capsule = hero->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    auto* heroBody = hero->AddComponent<Rigidbody>();
    heroBody->SetMass(5);
    heroBody->SetConstraints(kFreezeRotation);
    hero->AddComponent<Walker>();
    // Two seconds at 2 m/s. The capsule needs about 0.55 s for the 1.1 m to the crate's face,
    // which leaves well over a second of pushing.
    Frames(100);
    // The obstacle's transform follows its body, pushed well past where it stood.
    EXPECT_GT(obstacle->transform()->position().x, 1.5f);
    // Still at resting height: the crate was slid along, not tipped or lifted.
    EXPECT_NEAR(obstacle->transform()->position().y, 0.5f, 0.05f);
    // In contact, the centres are 0.4 + 0.5 = 0.9 m apart. The 0.8 allows a little overlap but
    // fails if the hero sinks into the crate or passes through it.
    EXPECT_LT(hero->transform()->position().x, obstacle->transform()->position().x - 0.8f);
}

TEST_F(PhysicsComponentsTest, FrozenAxesStayFrozenUnderPushes) {
    Floor();
    struct Case {
        uint32_t constraints;
        bool movesAlongX;
    };
    for (Case c : {Case{kFreezeAll, false}, Case{kFreezePositionX | kFreezeRotation, false},
                   Case{kFreezePositionY | kFreezeRotation, true}}) {
        SCOPED_TRACE(c.constraints);
        GameObject* obstacle = Box("Obstacle", {0, 0.5f, 0}, {1, 1, 1})->gameObject();
        auto* body = obstacle->AddComponent<Rigidbody>();
        // Lets the crate settle first, because its place at the moment of freezing is what the
        // exact comparisons below hold it to.
        Frames(5);
        body->SetConstraints(c.constraints);  // as an obstacle freezes when snapped into place
        Vector3 start = obstacle->transform()->position();
        Quaternion startRotation = obstacle->transform()->rotation();
        // Set 0.2 m off the crate's middle in z, so that the push would also turn the crate if its
        // rotation were free.
        GameObject* hero = Object("Hero", {-2, 0.6f, 0.2f});
        hero->AddComponent<SphereCollider>();
        hero->AddComponent<Rigidbody>()->SetMass(10);
        hero->AddComponent<Walker>()->speed = 3;
        Frames(80);
        Vector3 end = obstacle->transform()->position();
        // Compared exactly, without a tolerance: a frozen axis may not drift even by a rounding
        // error, however hard the hero presses.
        EXPECT_EQ(obstacle->transform()->rotation(), startRotation);
        if (c.constraints & kFreezePositionX) {
            EXPECT_EQ(end.x, start.x);
        }
        if (c.constraints & kFreezePositionY) {
            EXPECT_EQ(end.y, start.y);
        }
        if (c.constraints & kFreezePositionZ) {
            EXPECT_EQ(end.z, start.z);
        }
        // The hero covers the metre to the crate in a third of a second and has over a second left
        // to push, so a free crate goes far beyond half a metre.
        EXPECT_EQ(end.x > start.x + 0.5f, c.movesAlongX);
        world().DestroyImmediate(obstacle);
        world().DestroyImmediate(hero);
    }
}

TEST_F(PhysicsComponentsTest, ALayerChangeTakesEffectAtTheNextStep) {
    GameObject* hero = Object("Hero", {0, 0, 0}, 10);
    hero->AddComponent<SphereCollider>();
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Holds before the first frame: a new collider can be found as soon as it is added.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(10)));
    hero->SetLayer(0);
    // The step carries the new layer over to the body; nothing is asserted between SetLayer and
    // this frame.
    Frames(1);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(10)));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, Bit(0)).size(), 1u);
}

TEST_F(PhysicsComponentsTest, ARigidbodyAddedLaterTakesItsCollidersAlongAndLeavesThemBehind) {
    Floor();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1})->gameObject();
    Frames(5);
    EXPECT_EQ(crate->transform()->position().y, 3.0f);  // static: stays in the air
    auto* body = crate->AddComponent<Rigidbody>();
    // The collider was there first and has to change hands at once, without a frame in between.
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    Frames(100);
    // Landed on the floor with its centre half its height above y = 0, so the collider did come
    // along with the body.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    world().Destroy(body);
    // The collider lets go of its body only once the destruction has been carried out, hence a
    // frame before the check.
    Frames(1);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    crate->transform()->SetPosition({5, 3, 0});  // a static collider follows its transform
    Frames(1);
    EXPECT_TRUE(Physics::CheckSphere({5, 3, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.5f, 0}, 0.1f));
}

TEST_F(PhysicsComponentsTest, MovingADynamicBodysTransformTeleportsIt) {
    GameObject* ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    Frames(10);
    // Ten steps of 0.02 s at 1 m/s.
    EXPECT_NEAR(ball->transform()->position().x, 0.2f, 1e-4f);
    ball->transform()->SetPosition({10, 0, 0});
    Frames(1);
    // Physics writes this transform as well, so the step must notice that it was set from outside
    // and start from x = 10 instead of putting the ball back near 0.2.
    EXPECT_NEAR(ball->transform()->position().x, 10.02f, 1e-4f);  // jumped, and kept its speed
    EXPECT_TRUE(Physics::CheckSphere({10.02f, 0, 0}, 0.1f));
}

TEST_F(PhysicsComponentsTest, AKinematicBodyHoldsItsPlaceUntilMadeDynamic) {
    GameObject* ball = Object("Ball", {0, 5, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetVelocity({3, 0, 0});  // ignored: only its transform moves a kinematic body
    Frames(10);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 5, 0));
    body->SetIsKinematic(false);
    Frames(10);
    // A fifth of a second of free fall is about 0.2 m, enough to pass 4.9.
    EXPECT_LT(ball->transform()->position().y, 4.9f);
    // Exactly zero: the velocity given while kinematic must not be kept and released when the body
    // turns dynamic.
    EXPECT_EQ(ball->transform()->position().x, 0.0f);
}

TEST_F(PhysicsComponentsTest, SleepHoldsABodyUntilANewVelocity) {
    GameObject* ball = Object("Ball", {0, 5, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    Frames(5);
    // Put to sleep in mid-air while falling, with nothing beneath it, so only sleep can hold it in
    // place.
    body->Sleep();
    float y = ball->transform()->position().y;
    Frames(5);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(ball->transform()->position().y, y);
    body->SetVelocity({0, 1, 0});
    Frames(1);
    EXPECT_FALSE(body->IsSleeping());
    // At 1 m/s a single step lifts the ball by no more than 0.02 m, so any rise at all is
    // accepted.
    EXPECT_GT(ball->transform()->position().y, y);
}

TEST_F(PhysicsComponentsTest, ACollidersComponentsAreFoundOnItsObjectOrItsParents) {
    struct Marker : Component {};
    GameObject* root = Object("Root", {0, 0, 0});
    auto* marker = root->AddComponent<Marker>();
    GameObject* child = Object("Child", {0, 0, 0});
    child->transform()->SetParent(root->transform());
    auto* collider = child->AddComponent<BoxCollider>();
    EXPECT_EQ(collider->GetComponentInParent<Marker>(), marker);
    // The plain lookup stays on the child's own object and must not climb to the root.
    EXPECT_EQ(collider->GetComponent<Marker>(), nullptr);
}

TEST_F(PhysicsComponentsTest, CollidersFollowTheirObjectsScaleAndCentre) {
    GameObject* go = Object("Scaled", {0, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 1, 0});  // 2 m up once scaled; the box spans y 1..3
    EXPECT_TRUE(Physics::CheckSphere({0, 2.9f, 0}, 0.05f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.5f, 0}, 0.05f));
    // Half a metre scaled by 2 is 1 m, centred at y = 2. The new size is queried with no frame
    // run, unlike the scale change further down.
    box->SetSize({0.5f, 0.5f, 0.5f});  // spans y 1.5..2.5
    EXPECT_FALSE(Physics::CheckSphere({0, 2.9f, 0}, 0.05f));
    EXPECT_TRUE(Physics::CheckSphere({0, 2.4f, 0}, 0.05f));
    go->transform()->SetLocalScale({4, 4, 4});  // picked up at the next step: spans y 3..5
    Frames(1);
    EXPECT_TRUE(Physics::CheckSphere({0, 4.9f, 0}, 0.05f));
    EXPECT_FALSE(Physics::CheckSphere({0, 2.4f, 0}, 0.05f));
}

TEST_F(PhysicsComponentsTest, ShapesTakeTheirSizeAxisAndScaleFromTheCollider) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> make;
        // Points probed with a 0.05 m sphere, so the outside ones must clear the surface by more
        // than that.
        Vector3 inside, outside;
    };
    const Case cases[] = {
        {"box",
         [](GameObject* go) {
             go->AddComponent<BoxCollider>()->SetSize({4, 1, 1});
         },
         {1.9f, 0, 0},
         {0, 0.6f, 0}},
        {"sphere, largest scale axis",
         [](GameObject* go) {
             // The largest factor scales the radius in all directions: 0.5 times 3 gives 1.5 even
             // along x, whose own scale is 1. So 1.4 is inside, and 1.6 stays outside with its
             // probe reaching in to 1.55.
             go->transform()->SetLocalScale({1, 3, 1});
             go->AddComponent<SphereCollider>()->SetRadius(0.5f);
         },
         {1.4f, 0, 0},
         {1.6f, 0, 0}},
        {"capsule along x",
         [](GameObject* go) {
             auto* c = go->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             // The height includes the round ends: 3 m reaches x = 1.5, so 1.4 is inside while 0.6
             // m sideways is not.
             c->SetHeight(3);
         },
         {1.4f, 0, 0},
         {0, 0.6f, 0}},
        {"capsule along y, scaled",
         [](GameObject* go) {
             // Scaling along the capsule's axis lengthens it but must not widen it, which the
             // point at x = 0.6 checks.
             go->transform()->SetLocalScale({1, 2, 1});
             go->AddComponent<CapsuleCollider>()->SetHeight(2);  // 4 m tall once scaled
         },
         {0, 1.9f, 0},
         {0.6f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Object("Shape", {0, 0, 0});
        c.make(go);
        EXPECT_TRUE(Physics::CheckSphere(c.inside, 0.05f));
        EXPECT_FALSE(Physics::CheckSphere(c.outside, 0.05f));
        world().DestroyImmediate(go);
    }
}

TEST_F(PhysicsComponentsTest, ATriggerHandlerMayDestroyTheOtherObjectAtOnce) {
    struct Crusher : Component {
        // Destroys the object in the middle of delivering the step's trigger calls, so the
        // dispatch may not rely on either side of a contact still existing after a handler
        // returns.
        void OnTriggerEnter(Collider* other) override { world().DestroyImmediate(other->gameObject()); }
    };
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 2})->gameObject();
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Crusher>();
    // Two visitors enter in the same step, so one is destroyed while the other's contact may still
    // be waiting its turn.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* visitor = Object("Visitor", {x, 0, 0});
        visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        visitor->AddComponent<SphereCollider>();
        // Makes the visitor a receiver too: its own call may fall due after the zone's handler has
        // already destroyed it.
        visitor->AddComponent<TriggerSpy>();
    }
    Frames(2);
    EXPECT_EQ(world().Find("Visitor"), nullptr);
    // The sphere covers both visitors' places; triggers are ignored because the zone itself is
    // still there.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 2, Physics::AllLayers, QueryTriggers::Ignore));
}

TEST_F(PhysicsComponentsTest, IgnoredLayerPairsPassThrough) {
    Floor();
    GameObject* ghost = Object("Ghost", {0, 2, 0}, 12);
    ghost->AddComponent<SphereCollider>();
    ghost->AddComponent<Rigidbody>();
    Physics::IgnoreLayerCollision(0, 12);
    // Asked with the layers swapped: the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 0));
    Frames(60);
    // The floor reaches down to y = -1, so the ghost's centre has passed through its whole
    // thickness and is not merely sunk into it.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
}

}  // namespace
}  // namespace platform
