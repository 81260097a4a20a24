#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    if (GameObject* go = gameObject())
        go->world().NoteLayerChange(go->layer());
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    material_ = material;
    if (system_)
        system_->MaterialChanged(this);
}

void Collider::OnEnable() {
    // Searches that keep what they found on a layer hear of colliders joining or leaving here.
    world().NoteLayerChange(gameObject()->layer());
    if (system_)
        system_->Unpark(this);
    else
        PhysicsSystem::Of(world()).Register(this);
}

void Collider::OnDisable() {
    world().NoteLayerChange(gameObject()->layer());
    if (system_)
        system_->Park(this);
}

void Collider::OnDestroy() {
    if (system_)
        system_->Unregister(this);
}

ShapeDesc Collider::BaseShape(ShapeType type, Vector3 scale) const {
    ShapeDesc d;
    d.type = type;
    d.center = center_ * scale;
    d.userData = const_cast<Collider*>(this);
    return d;
}

void Collider::ShapeChanged() {
    if (system_)
        system_->Reshape(this);
}

}  // namespace platform
