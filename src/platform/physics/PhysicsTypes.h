// Plain value types shared by the low-level physics world and the component layer.
#pragma once

#include <cstdint>

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

/// Number of collision layers; a layer mask has one bit per layer.
inline constexpr int kPhysicsLayerCount = 32;
/// Mask with every layer set.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Length of one physics step in seconds of game time.
inline constexpr float kFixedTimeStep = 0.02f;

/// Names one body of a PhysicsWorld. The generation makes an id of a destroyed body stale
/// instead of letting it reach the body that reuses the slot. A default id names nothing.
struct BodyId {
    uint32_t index = 0;       ///< slot + 1; 0 means none
    uint32_t generation = 0;  ///< bumped each time the slot is freed
    bool IsNull() const { return index == 0; }
    explicit operator bool() const { return index != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

/// How a body moves: never, only where it is put, or under forces and contacts.
enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

/// Whether queries report trigger shapes.
enum class QueryTriggers : uint8_t { Ignore, Collide };

/// One collision shape of a body, placed in the body's local space.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 size{1, 1, 1};  ///< box: full extents in metres
    float radius = 0.5f;      ///< sphere and capsule radius in metres
    float height = 2.0f;      ///< capsule: total height including both caps, metres
    int direction = 1;        ///< capsule axis: 0 x, 1 y, 2 z
    glm::vec3 center{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    void* userData = nullptr;  ///< returned by queries for this shape; not owned
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

/// How the friction or the bounciness of two touching bodies combine. When the two ask for
/// different modes the later one in this list wins.
enum class PhysicsMaterialCombine : uint8_t { Average, Minimum, Multiply, Maximum };

/// The surface of a body. The default is a moderately rough, dead surface: two default
/// surfaces grip with 0.36 (0.6 times 0.6). A body driven by setting its velocity every
/// frame with a gravity term pressed into the floor loses up to friction x 9.8 m/s per step
/// to that grip, so such a character wants friction 0 with the Minimum (or Multiply) mode.
struct PhysicsMaterial {
    float friction = 0.6f;    ///< Coulomb friction coefficient, >= 0
    float bounciness = 0.0f;  ///< restitution, 0 (none) to 1 (no energy lost)
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Multiply;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

/// Bit per frozen axis; positions and rotations in world axes.
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How a body is made. Shapes are given separately (PhysicsWorld::SetShapes).
struct BodyDesc {
    BodyType type = BodyType::Static;
    bool isTrigger = false;  ///< reports overlaps as trigger events and pushes nothing
    int layer = 0;           ///< 0..31
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    float mass = 1.0f;        ///< kilograms; dynamic bodies only
    float linearDamping = 0;  ///< per second
    float angularDamping = 0.05f;
    bool useGravity = true;
    uint32_t constraints = kFreezeNone;  ///< RigidbodyConstraints bits
    PhysicsMaterial material;
    void* userData = nullptr;  ///< returned by queries and events; not owned
};

/// A shape of a body, as queries report it.
struct ShapeRef {
    BodyId body;
    int shape = -1;  ///< index into the body's shapes
    void* bodyUserData = nullptr;
    void* shapeUserData = nullptr;
};

/// The first thing a ray struck.
struct RayHit {
    ShapeRef shape;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;  ///< metres from the ray's origin
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

/// A trigger contact seen after a step: a trigger shape and the shape it touches (which may
/// be a trigger too). Each touching pair is reported once per step. Look the user data up
/// through the world when handling it: an earlier handler may have destroyed either body.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    BodyId trigger;
    int triggerShape = 0;
    BodyId other;
    int otherShape = 0;
};

}  // namespace platform
