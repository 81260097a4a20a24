// Position, rotation and scale of a scene object in a parent hierarchy. Every scene object has
// exactly one, made with it. Children keep their order; world values are derived on demand and
// the local-to-world matrix is kept until this transform or one of its ancestors changes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Euler(degrees);
        Changed();
    }

    /// World-space position, rotation and (approximate, for rotated parents) scale. A root
    /// object's are its local ones, answered here without a call (most moving objects are roots).
    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    /// Asks the cache for what position() reads first, for passes that read it soon after.
    void PrefetchPose() const {
        __builtin_prefetch(&parent_);
        __builtin_prefetch(&localPosition_);
    }
    void SetPosition(Vector3 p) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        Changed();
    }
    Quaternion rotation() const { return parent_ ? ParentedRotation() : localRotation_; }
    void SetRotation(Quaternion q) {
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
        Changed();
    }
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    /// Turns the transform so its forward points along direction (zero: unchanged).
    void SetForward(Vector3 direction);

    Matrix4x4 localToWorldMatrix() const { return worldDirty_ ? MakeLocalToWorld() : localToWorld_; }
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const {
        return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }

    /// Moves by a world-space offset.
    void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
    /// Rotates by Euler degrees in local space.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }
    /// Turns so forward points at the target, keeping up as close to worldUp as possible.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3(0, 1, 0));

    Transform* parent() const { return parent_; }
    /// Reparents (null: to the scene root). With worldPositionStays the world pose is kept.
    /// A parent in another scene moves this object to that scene. Refuses cycles.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name or by a path of names "a/b/c" below this transform; null if none.
    Transform* Find(std::string_view path) const;
    /// The topmost ancestor (itself when it has no parent).
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class World;

    /// Forgets the kept matrices of this transform and everything below it. A transform whose
    /// matrix is forgotten has every descendant's forgotten too (a descendant's matrix is only
    /// made after its ancestors'), so the walk stops at the first one already forgotten.
    void Changed() {
        if (!worldDirty_)
            ForgetWorldBelow();
    }
    void ForgetWorldBelow();
    const Matrix4x4& MakeLocalToWorld() const;
    Quaternion ParentedRotation() const;

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
};

}  // namespace platform
