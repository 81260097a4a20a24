#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

PhysicsSystem::PhysicsSystem(World& world) : owner_(world) {
    // Room for a query in a crowd from the start, so that the first big ones allocate nothing.
    overlapScratch_.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system must not call back into it.
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
        c->attached_ = nullptr;
        c->body_ = {};
    }
    for (Rigidbody* b : bodies_) {
        b->system_ = nullptr;
        b->body_ = {};
    }
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
    return world.AddSystem<PhysicsSystem>(world);
}

// ---------------------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider* c) {
    if (c->system_)
        return;
    c->system_ = this;
    c->parked_ = false;
    colliders_.push_back(c);
    Bind(c);
}

void PhysicsSystem::Unregister(Collider* c) {
    if (c->system_ != this)
        return;
    Unbind(c);
    std::erase(colliders_, c);
    c->system_ = nullptr;
    c->parked_ = false;
}

void PhysicsSystem::Park(Collider* c) {
    if (c->system_ != this || c->parked_)
        return;
    c->parked_ = true;
    if (!c->body_.IsNull())
        physics_.SetEnabled(c->body_, false);
    else if (c->attached_)
        c->attached_->shapesDirty_ = true;
}

void PhysicsSystem::Unpark(Collider* c) {
    if (c->system_ != this || !c->parked_)
        return;
    c->parked_ = false;
    Transform* t = c->transform();
    Rigidbody* rb = FindRigidbody(c);
    if (rb != c->attached_ || t->parent() != c->boundParent_ || OwnBody(c, rb) == c->body_.IsNull()) {
        Rebind(c);
        return;
    }
    if (c->body_.IsNull()) {
        // Found by queries at once; a pooled object's body still has this shape and keeps it.
        RebuildShapes(c->attached_);
        return;
    }
    if (t->lossyScale() != c->lastScale_)
        Reshape(c);
    c->lastPosition_ = t->position();
    c->lastRotation_ = t->rotation();
    physics_.SetPose(c->body_, c->lastPosition_, c->lastRotation_);
    if (int layer = c->gameObject()->layer(); layer != c->lastLayer_) {
        physics_.SetLayer(c->body_, layer);
        c->lastLayer_ = layer;
    }
    physics_.SetEnabled(c->body_, true);
}

bool PhysicsSystem::OwnBody(const Collider* c, const Rigidbody* rb) {
    // Triggers have bodies of their own even under a rigid body: trigger-ness is per body.
    return !rb || c->isTrigger_;
}

void PhysicsSystem::Reshape(Collider* c) {
    if (c->system_ != this)
        return;
    Rigidbody* rb = FindRigidbody(c);
    if (rb != c->attached_ || OwnBody(c, rb) == c->body_.IsNull()) {
        Rebind(c);
        return;
    }
    c->lastScale_ = c->transform()->lossyScale();
    if (c->body_.IsNull()) {
        RebuildShapes(rb);
        return;
    }
    physics_.SetTrigger(c->body_, c->isTrigger_);
    ShapeDesc shape = c->Shape(c->lastScale_);
    physics_.SetShapes(c->body_, std::span<const ShapeDesc>(&shape, 1));
}

void PhysicsSystem::Rebind(Collider* c) {
    if (c->system_ != this)
        return;
    EndContacts(c);
    Unbind(c);
    Bind(c);
}

void PhysicsSystem::MaterialChanged(Collider* c) {
    if (c->system_ != this)
        return;
    if (!c->body_.IsNull())
        physics_.SetMaterial(c->body_, c->material_);
    else if (c->attached_)
        RebuildShapes(c->attached_);
}

void PhysicsSystem::EndContacts(Collider* c) {
    exitScratch_.clear();
    if (!c->body_.IsNull()) {
        physics_.EndContacts(c->body_, -1, exitScratch_);
    } else if (c->attached_) {
        auto shapes = physics_.Shapes(c->attached_->body_);
        for (size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].userData == c)
                physics_.EndContacts(c->attached_->body_, static_cast<int>(i), exitScratch_);
    }
    if (exitScratch_.empty())
        return;
    // Delivery may re-enter the system: work from a copy.
    std::vector<TriggerEvent> exits = exitScratch_;
    for (const TriggerEvent& e : exits) {
        auto* a = static_cast<Collider*>(physics_.ShapeUserData(e.trigger, e.triggerShape));
        auto* b = static_cast<Collider*>(physics_.ShapeUserData(e.other, e.otherShape));
        if (!Usable(a) || !Usable(b))
            continue;
        Handle<Collider> ha(a), hb(b);
        Deliver(a, TriggerPhase::Exit, b);
        if (ha.GetEvenIfDestroying() && hb.GetEvenIfDestroying())
            Deliver(b, TriggerPhase::Exit, a);
    }
}

Rigidbody* PhysicsSystem::FindRigidbody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->system_ == this)
            return rb;
    return nullptr;
}

void PhysicsSystem::Bind(Collider* c) {
    Transform* t = c->transform();
    Rigidbody* rb = FindRigidbody(c);
    c->attached_ = rb;
    c->boundParent_ = t->parent();
    c->lastLayer_ = c->gameObject()->layer();
    c->lastPosition_ = t->position();
    c->lastRotation_ = t->rotation();
    c->lastScale_ = t->lossyScale();
    if (!OwnBody(c, rb)) {
        RebuildShapes(rb);
        return;
    }
    BodyDesc d;
    d.type = rb ? BodyType::Kinematic : BodyType::Static;
    d.isTrigger = c->isTrigger_;
    d.layer = c->lastLayer_;
    d.position = c->lastPosition_;
    d.rotation = c->lastRotation_;
    d.material = c->material_;
    d.userData = c;
    c->body_ = physics_.CreateBody(d);
    if (c->parked_)
        physics_.SetEnabled(c->body_, false);
    ShapeDesc shape = c->Shape(c->lastScale_);
    physics_.SetShapes(c->body_, std::span<const ShapeDesc>(&shape, 1));
}

void PhysicsSystem::Unbind(Collider* c) {
    Rigidbody* rb = c->attached_;
    bool inCompound = rb && c->body_.IsNull();
    if (!c->body_.IsNull())
        physics_.DestroyBody(c->body_);
    c->body_ = {};
    c->attached_ = nullptr;
    if (inCompound)
        RebuildShapes(rb);
}

void PhysicsSystem::RebuildShapes(Rigidbody* rb) {
    if (rb->system_ != this)
        return;
    rb->shapesDirty_ = false;
    Transform* rt = rb->transform();
    Vector3 origin = rt->position();
    Quaternion toLocal = glm::inverse(rt->rotation());
    shapeScratch_.clear();
    const Collider* first = nullptr;
    for (Collider* c : colliders_) {
        if (c->attached_ != rb || !c->body_.IsNull() || c->parked_)
            continue;
        if (!first)
            first = c;
        Transform* ct = c->transform();
        ShapeDesc s = c->Shape(ct->lossyScale());
        if (ct != rt) {
            Quaternion rel = toLocal * ct->rotation();
            s.center = toLocal * (ct->position() - origin) + rel * s.center;
            s.rotation = rel * s.rotation;
        }
        shapeScratch_.push_back(s);
    }
    if (first)
        physics_.SetMaterial(rb->body_, first->material_);
    // The same colliders as before (a pooled object back in play): nothing to rebuild.
    auto current = physics_.Shapes(rb->body_);
    if (std::equal(current.begin(), current.end(), shapeScratch_.begin(), shapeScratch_.end()))
        return;
    // A body that was out of the simulation (no colliders) comes back where its transform is,
    // as a pooled object does when it is moved and its collider enabled again.
    if (current.empty()) {
        rb->lastPosition_ = origin;
        rb->lastRotation_ = rt->rotation();
        physics_.SetPose(rb->body_, origin, rb->lastRotation_);
    }
    physics_.SetShapes(rb->body_, shapeScratch_);
}

void PhysicsSystem::Register(Rigidbody* rb) {
    if (rb->system_)
        return;
    rb->system_ = this;
    rb->parked_ = false;
    bodies_.push_back(rb);
    rb->body_ = physics_.CreateBody(rb->Desc());
    physics_.SetLinearVelocity(rb->body_, rb->velocity_);
    physics_.SetAngularVelocity(rb->body_, rb->angularVelocity_);
    rb->lastLayer_ = rb->gameObject()->layer();
    rb->lastPosition_ = rb->transform()->position();
    rb->lastRotation_ = rb->transform()->rotation();
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->system_ == this)
            Rebind(c);
}

void PhysicsSystem::Park(Rigidbody* rb) {
    if (rb->system_ != this || rb->parked_)
        return;
    rb->parked_ = true;
    rb->velocity_ = Vector3(0);
    rb->angularVelocity_ = Vector3(0);
    physics_.SetEnabled(rb->body_, false);
}

void PhysicsSystem::Unpark(Rigidbody* rb) {
    if (rb->system_ != this || !rb->parked_)
        return;
    rb->parked_ = false;
    Transform* t = rb->transform();
    rb->lastPosition_ = t->position();
    rb->lastRotation_ = t->rotation();
    physics_.SetPose(rb->body_, rb->lastPosition_, rb->lastRotation_);
    if (int layer = rb->gameObject()->layer(); layer != rb->lastLayer_) {
        physics_.SetLayer(rb->body_, layer);
        rb->lastLayer_ = layer;
    }
    physics_.SetEnabled(rb->body_, true);
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    if (rb->system_ != this)
        return;
    rb->velocity_ = physics_.LinearVelocity(rb->body_);
    rb->angularVelocity_ = physics_.AngularVelocity(rb->body_);
    rebindScratch_.clear();
    for (Collider* c : colliders_)
        if (c->attached_ == rb)
            rebindScratch_.push_back(c);
    // Contacts of the body's colliders end before the body goes.
    for (Collider* c : rebindScratch_)
        EndContacts(c);
    physics_.DestroyBody(rb->body_);
    rb->body_ = {};
    std::erase(bodies_, rb);
    rb->system_ = nullptr;
    rb->parked_ = false;
    for (Collider* c : rebindScratch_) {
        c->attached_ = nullptr;  // its body is gone: nothing to take apart
        Rebind(c);
    }
}

void PhysicsSystem::RigidbodyTypeChanged(Rigidbody* rb) {
    if (rb->system_ != this)
        return;
    physics_.SetType(rb->body_, rb->isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic);
    physics_.SetPose(rb->body_, rb->transform()->position(), rb->transform()->rotation());
}

// ---------------------------------------------------------------------------- stepping

void PhysicsSystem::FixedStep(float dt) {
    SyncIn();
    physics_.Step(dt);
    WriteBack();
    DeliverTriggers();
}

void PhysicsSystem::SyncIn() {
    for (Rigidbody* rb : bodies_)
        if (rb->shapesDirty_ && !rb->parked_)
            RebuildShapes(rb);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->parked_)
            continue;
        Transform* t = c->transform();
        bool onOwnBody = c->attached_ && c->attached_->gameObject() == c->gameObject();
        if (!onOwnBody && t->parent() != c->boundParent_) {
            Rebind(c);  // moved into or out of a rigid body's hierarchy
            continue;
        }
        if (c->body_.IsNull())
            continue;  // part of its rigid body
        if (t->lossyScale() != c->lastScale_)
            Reshape(c);  // scaled, as by a tween: a new shape, the same body and contacts
        int layer = c->gameObject()->layer();
        if (layer != c->lastLayer_) {
            physics_.SetLayer(c->body_, layer);
            c->lastLayer_ = layer;
        }
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (p != c->lastPosition_ || q != c->lastRotation_) {
            physics_.MoveKinematic(c->body_, p, q);
            c->lastPosition_ = p;
            c->lastRotation_ = q;
        }
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->parked_)
            continue;
        int layer = rb->gameObject()->layer();
        if (layer != rb->lastLayer_) {
            physics_.SetLayer(rb->body_, layer);
            rb->lastLayer_ = layer;
        }
        Transform* t = rb->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (p != rb->lastPosition_ || q != rb->lastRotation_) {
            // Someone moved the transform: a dynamic body jumps there, a kinematic one travels.
            physics_.MoveKinematic(rb->body_, p, q);
            rb->lastPosition_ = p;
            rb->lastRotation_ = q;
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (rb->parked_ || rb->isKinematic_ || physics_.ShapeCount(rb->body_) == 0 ||
            physics_.IsSleeping(rb->body_))
            continue;
        Transform* t = rb->transform();
        t->SetPosition(physics_.Position(rb->body_));
        t->SetRotation(physics_.Rotation(rb->body_));
        // Compare later against what the transform reports, not what was written.
        rb->lastPosition_ = t->position();
        rb->lastRotation_ = t->rotation();
    }
}

bool PhysicsSystem::Usable(const Collider* c) const {
    return c && c->system_ == this && !c->parked_ && !c->IsDestroyPending() &&
           !c->gameObject()->IsDestroyPending();
}

void PhysicsSystem::DeliverTriggers() {
    auto events = physics_.TriggerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const TriggerEvent& e = events[i];
        auto* a = static_cast<Collider*>(physics_.ShapeUserData(e.trigger, e.triggerShape));
        auto* b = static_cast<Collider*>(physics_.ShapeUserData(e.other, e.otherShape));
        if (!Usable(a) || !Usable(b))
            continue;
        // A rigid body's own colliders do not touch each other.
        if (a->attached_ && a->attached_ == b->attached_)
            continue;
        Handle<Collider> ha(a), hb(b);
        Deliver(a, e.phase, b);
        if (!ha.GetEvenIfDestroying() || !hb.GetEvenIfDestroying())
            continue;
        Deliver(b, e.phase, a);
    }
}

void PhysicsSystem::Deliver(Collider* self, TriggerPhase phase, Collider* other) {
    GameObject* own = self->gameObject();
    GameObject* body = self->attached_ ? self->attached_->gameObject() : nullptr;
    Handle<Collider> otherAlive(other);
    for (GameObject* go : {own, body == own ? nullptr : body}) {
        Handle<GameObject> alive(go);
        if (!alive)
            continue;
        // Disabled components hear trigger contacts too, so they can react by enabling.
        for (size_t i = 0; alive.GetEvenIfDestroying() && i < go->components().size(); ++i) {
            if (!otherAlive.GetEvenIfDestroying())
                return;
            Component* comp = go->components()[i].get();
            if (comp->IsDestroyPending())
                continue;
            try {
                switch (phase) {
                    case TriggerPhase::Enter:
                        comp->OnTriggerEnter(other);
                        break;
                    case TriggerPhase::Stay:
                        comp->OnTriggerStay(other);
                        break;
                    case TriggerPhase::Exit:
                        comp->OnTriggerExit(other);
                        break;
                }
            } catch (const std::exception& ex) {
                const char* hook = phase == TriggerPhase::Enter  ? "OnTriggerEnter"
                                   : phase == TriggerPhase::Stay ? "OnTriggerStay"
                                                                 : "OnTriggerExit";
                owner_.console().LogException(std::string(hook) + ": " + ex.what());
            }
        }
    }
}

// ---------------------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t mask, QueryTriggers triggers) {
    Vector3 dir = Normalized(direction);
    float travelled = 0;
    // Colliders of objects being destroyed still sit in the physics world until the end of
    // the frame; look past them.
    for (int attempt = 0; attempt < 8; ++attempt) {
        RayHit hit;
        if (!physics_.Raycast(origin + dir * travelled, dir, maxDistance - travelled, mask, hit, triggers))
            return std::nullopt;
        auto* c = static_cast<Collider*>(hit.shape.shapeUserData);
        if (Usable(c)) {
            RaycastHit out;
            out.point = hit.point;
            out.normal = hit.normal;
            out.distance = travelled + hit.distance;
            out.collider = c;
            out.rigidbody = c->attached_;
            out.transform = c->attached_ ? c->attached_->transform() : c->transform();
            return out;
        }
        travelled += hit.distance + 1e-3f;
        if (travelled >= maxDistance)
            break;
    }
    return std::nullopt;
}

int PhysicsSystem::OverlapSphere(Vector3 center, float radius, uint32_t mask, std::vector<Collider*>& out,
                                 QueryTriggers triggers) {
    out.clear();
    physics_.OverlapSphere(center, radius, mask, overlapScratch_, triggers);
    for (const ShapeRef& s : overlapScratch_)
        if (auto* c = static_cast<Collider*>(s.shapeUserData); Usable(c))
            out.push_back(c);
    return static_cast<int>(out.size());
}

bool PhysicsSystem::CheckSphere(Vector3 center, float radius, uint32_t mask, QueryTriggers triggers) {
    // As the other queries do, look past colliders of objects being destroyed.
    physics_.OverlapSphere(center, radius, mask, overlapScratch_, triggers);
    for (const ShapeRef& s : overlapScratch_)
        if (Usable(static_cast<Collider*>(s.shapeUserData)))
            return true;
    return false;
}

}  // namespace platform
