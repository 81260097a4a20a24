#include "foundation/TransformHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace BK {

using platform::Transform;
using platform::Vector2;
using platform::Vector3;

Transform* TransformHelper::FindChildWithName(Transform* tf, std::string_view name) {
    if (tf == nullptr) {
        return nullptr;
    }
    if (tf->gameObject()->name() == name) {
        return tf;
    }
    for (Transform* child : tf->children()) {
        if (Transform* found = FindChildWithName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::string TransformHelper::GetPath(const Transform* tf) {
    if (tf == nullptr) {
        return "";
    }
    std::string path = tf->gameObject()->name();
    for (const Transform* p = tf->parent(); p != nullptr; p = p->parent()) {
        path = p->gameObject()->name() + "/" + path;
    }
    return path;
}

void TransformHelper::DestroyChildren(Transform* tf) {
    if (tf == nullptr) {
        return;
    }
    const std::vector<Transform*> children = tf->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        tf->world().Destroy((*it)->gameObject());
    }
}

void TransformHelper::DestroyChildrenImmediate(Transform* tf) {
    if (tf == nullptr) {
        return;
    }
    // Handles, not the live list: destroying a child removes it from the list, and its own
    // OnDestroy may destroy a sibling first.
    std::vector<platform::Handle<platform::GameObject>> children;
    for (Transform* child : tf->children()) {
        children.emplace_back(child->gameObject());
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (platform::GameObject* child = it->Get()) {
            tf->world().DestroyImmediate(child);
        }
    }
}

void TransformHelper::SetLayer(Transform* tr, int layer) {
    if (tr == nullptr) {
        return;
    }
    tr->gameObject()->SetLayer(layer);
    for (Transform* child : tr->children()) {
        SetLayer(child, layer);
    }
}

void TransformHelper::MoveToLayer(Transform* tf, int layer) {
    if (tf == nullptr) {
        return;
    }
    std::vector<Transform*> stack{tf};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->SetLayer(layer);
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

platform::Camera* TransformHelper::FindUICamera(const platform::Transform* tf) {
    for (const Transform* t = tf; t; t = t->parent()) {
        auto* canvas = t->gameObject()->GetComponent<platform::Canvas>();
        if (canvas && canvas->worldCamera)
            return canvas->worldCamera.Get();
    }
    return nullptr;
}

Vector3 TransformHelper::WorldToUIPoint(const platform::Camera* worldCam, const platform::Camera* uiCam,
                                        Vector3 worldPos, Vector2 screenOffset) {
    if (worldCam == nullptr || uiCam == nullptr) {
        return Vector3(0);
    }
    const Vector3 s = worldCam->WorldToScreenPoint(worldPos);
    return uiCam->ScreenToWorldPoint(Vector3(s.x + screenOffset.x, s.y + screenOffset.y, 0));
}

float TransformHelper::VectorAngle(Vector2 from, Vector2 to) {
    constexpr float kZeroSquared = 9.99999944e-11f;
    if (platform::SqrMagnitude(from) < kZeroSquared || platform::SqrMagnitude(to) < kZeroSquared) {
        return 0;
    }
    const float c = from.x * to.y - from.y * to.x;
    const float root = std::sqrt(platform::SqrMagnitude(from) * platform::SqrMagnitude(to));
    float angle = 0;
    if (root >= 1e-15f) {
        angle = std::acos(std::clamp(platform::Dot(from, to) / root, -1.0f, 1.0f)) * 57.29578f;
    }
    return c > 0 ? -angle : angle;
}

Vector3 TransformHelper::GetCastPosition(Vector3 pos, float destZ) {
    return Vector3(pos.x * destZ / pos.z, pos.y * destZ / pos.z, destZ);
}

std::vector<Transform*> TransformHelper::CalculateAroundObject(Transform* tf, float distance, float angle,
                                                               std::span<const std::string> targetTags) {
    std::vector<Transform*> found;
    if (tf == nullptr) {
        return found;
    }
    const Vector3 origin = tf->position();
    const Vector3 forward = tf->forward();
    for (platform::Collider* collider : platform::Physics::OverlapSphere(
             origin, distance, platform::Physics::AllLayers, platform::QueryTriggers::Collide)) {
        Transform* other = collider->transform();
        for (const std::string& tag : targetTags) {
            if (collider->gameObject()->tag() == tag &&
                platform::Distance(origin, other->position()) <= distance &&
                platform::Angle(forward, other->position() - origin) < angle / 2) {
                found.push_back(other);
            }
        }
    }
    return found;
}

Transform* TransformHelper::GetMinDistance(const Transform* tf, std::span<Transform* const> targets) {
    if (tf == nullptr) {
        return nullptr;
    }
    Transform* nearest = nullptr;
    float best = 0;
    for (Transform* target : targets) {
        if (target == nullptr) {
            continue;
        }
        const float d = platform::Distance(tf->position(), target->position());
        if (nearest == nullptr || d < best) {
            nearest = target;
            best = d;
        }
    }
    return nearest;
}

}  // namespace BK
