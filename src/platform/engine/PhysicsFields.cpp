// Rigid bodies and colliders. Their state sits behind setters that keep the physics world in
// step, so every field goes through them.
#include "platform/engine/EngineFields.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace platform {

/// A collider's surface inside its document: {"friction": 0, "frictionCombine": "Minimum"}.
void VisitFields(PhysicsMaterial& m, FieldVisitor& v) {
    static const EnumName kCombineNames[] = {
        {"Average", static_cast<int>(PhysicsMaterialCombine::Average)},
        {"Minimum", static_cast<int>(PhysicsMaterialCombine::Minimum)},
        {"Multiply", static_cast<int>(PhysicsMaterialCombine::Multiply)},
        {"Maximum", static_cast<int>(PhysicsMaterialCombine::Maximum)},
    };
    Field(v, "friction", m.friction);
    Field(v, "bounciness", m.bounciness);
    EnumField(v, "frictionCombine", m.frictionCombine, kCombineNames);
    EnumField(v, "bounceCombine", m.bounceCombine, kCombineNames);
}

namespace {

const EnumName kConstraintNames[] = {
    {"FreezePositionX", kFreezePositionX},
    {"FreezePositionY", kFreezePositionY},
    {"FreezePositionZ", kFreezePositionZ},
    {"FreezeRotationX", kFreezeRotationX},
    {"FreezeRotationY", kFreezeRotationY},
    {"FreezeRotationZ", kFreezeRotationZ},
    {"FreezePosition", kFreezePosition},
    {"FreezeRotation", kFreezeRotation},
    {"FreezeAll", kFreezeAll},
};

void VisitCollider(Collider& c, FieldVisitor& v) {
    Property<Vector3>(
        v, "center", [&] { return c.center(); }, [&](Vector3 x) { c.SetCenter(x); });
    Property<bool>(
        v, "isTrigger", [&] { return c.isTrigger(); }, [&](bool x) { c.SetIsTrigger(x); });
    Property<PhysicsMaterial>(
        v, "material", [&] { return c.material(); }, [&](PhysicsMaterial x) { c.SetMaterial(x); });
}

}  // namespace

void RegisterPhysicsFields(ComponentRegistry& registry) {
    registry.Register<Rigidbody>([](Rigidbody& b, FieldVisitor& v) {
        Property<float>(
            v, "mass", [&] { return b.mass(); }, [&](float x) { b.SetMass(x); });
        Property<bool>(
            v, "isKinematic", [&] { return b.isKinematic(); }, [&](bool x) { b.SetIsKinematic(x); });
        Property<bool>(
            v, "useGravity", [&] { return b.useGravity(); }, [&](bool x) { b.SetUseGravity(x); });
        Property<float>(
            v, "drag", [&] { return b.drag(); }, [&](float x) { b.SetDrag(x); });
        Property<float>(
            v, "angularDrag", [&] { return b.angularDrag(); }, [&](float x) { b.SetAngularDrag(x); });
        unsigned bits = b.constraints();
        if (FlagsField(v, "constraints", bits, kConstraintNames))
            b.SetConstraints(bits);
    });
    registry.Register<BoxCollider>([](BoxCollider& c, FieldVisitor& v) {
        VisitCollider(c, v);
        Property<Vector3>(
            v, "size", [&] { return c.size(); }, [&](Vector3 x) { c.SetSize(x); });
    });
    registry.Register<SphereCollider>([](SphereCollider& c, FieldVisitor& v) {
        VisitCollider(c, v);
        Property<float>(
            v, "radius", [&] { return c.radius(); }, [&](float x) { c.SetRadius(x); });
    });
    registry.Register<CapsuleCollider>([](CapsuleCollider& c, FieldVisitor& v) {
        VisitCollider(c, v);
        Property<float>(
            v, "radius", [&] { return c.radius(); }, [&](float x) { c.SetRadius(x); });
        Property<float>(
            v, "height", [&] { return c.height(); }, [&](float x) { c.SetHeight(x); });
        Property<int>(
            v, "direction", [&] { return c.direction(); }, [&](int x) { c.SetDirection(x); });
    });
}

}  // namespace platform
