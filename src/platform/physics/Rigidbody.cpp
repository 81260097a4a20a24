#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

Vector3 Rigidbody::velocity() const {
    return system_ ? system_->world().LinearVelocity(body_) : velocity_;
}
void Rigidbody::SetVelocity(Vector3 v) {
    if (system_) {
        system_->world().SetLinearVelocity(body_, v);
    } else {
        velocity_ = v;
    }
}
Vector3 Rigidbody::angularVelocity() const {
    return system_ ? system_->world().AngularVelocity(body_) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (system_) {
        system_->world().SetAngularVelocity(body_, v);
    } else {
        angularVelocity_ = v;
    }
}
void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass))
        return;
    mass_ = std::max(mass, 1e-7f);
    if (system_)
        system_->world().SetMass(body_, mass_);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic)
        return;
    isKinematic_ = kinematic;
    if (system_)
        system_->RigidbodyTypeChanged(this);
}
void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (system_)
        system_->world().SetUseGravity(body_, useGravity);
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (system_)
        system_->world().SetDamping(body_, drag_, angularDrag_);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (system_)
        system_->world().SetDamping(body_, drag_, angularDrag_);
}
void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints & kFreezeAll;
    if (system_)
        system_->world().SetConstraints(body_, constraints_);
}
void Rigidbody::Sleep() {
    if (system_) {
        system_->world().Sleep(body_);
    } else {
        velocity_ = angularVelocity_ = Vector3(0);
    }
}
void Rigidbody::WakeUp() {
    if (system_)
        system_->world().WakeUp(body_);
}
bool Rigidbody::IsSleeping() const {
    return system_ && system_->world().IsSleeping(body_);
}
Vector3 Rigidbody::position() const {
    return system_ ? system_->world().Position(body_) : transform()->position();
}

void Rigidbody::OnEnable() {
    if (system_ && parked_)
        system_->Unpark(this);
    else
        PhysicsSystem::Of(world()).Register(this);
}

void Rigidbody::OnDisable() {
    if (!system_)
        return;
    if (gameObject()->activeInHierarchy())
        system_->Unregister(this);
    else
        system_->Park(this);
}

void Rigidbody::OnDestroy() {
    if (system_)
        system_->Unregister(this);
}

BodyDesc Rigidbody::Desc() const {
    BodyDesc d;
    d.type = isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    d.layer = gameObject()->layer();
    d.position = transform()->position();
    d.rotation = transform()->rotation();
    d.mass = mass_;
    d.linearDamping = drag_;
    d.angularDamping = angularDrag_;
    d.useGravity = useGravity_;
    d.constraints = constraints_;
    d.userData = const_cast<Rigidbody*>(this);
    return d;
}

}  // namespace platform
