#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

bool Camera::AddToStack(Camera* overlay) {
    auto refuse = [this](const std::string& why) {
        world().console().LogWarning("Camera '" + name() + "': cannot stack " + why);
        return false;
    };
    if (!overlay || IsAbsent(overlay))
        return refuse("a missing camera");
    if (overlay == this)
        return refuse("a camera on itself");
    if (renderType != CameraRenderType::Base)
        return refuse("'" + overlay->name() + "' on an overlay camera");
    if (overlay->renderType != CameraRenderType::Overlay)
        return refuse("'" + overlay->name() + "', a base camera");
    for (auto& h : stack_)
        if (h.Get() == overlay)
            return refuse("'" + overlay->name() + "' twice");
    stack_.emplace_back(overlay);
    return true;
}

bool Camera::RemoveFromStack(Camera* overlay) {
    auto it =
        std::find_if(stack_.begin(), stack_.end(), [&](const Handle<Camera>& h) { return h == overlay; });
    if (it == stack_.end())
        return false;
    stack_.erase(it);
    return true;
}

std::vector<Camera*> Camera::cameraStack() const {
    std::vector<Camera*> out;
    for (auto& h : stack_)
        if (Camera* c = h.Get())
            out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    const Screen& s = world().screen();
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f);
    return {halfH * aspect(), halfH};
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    const Transform* t = transform();
    Vector3 c = glm::inverse(t->rotation()) * (p - t->position());
    Vector2 half = HalfExtents();
    float scale = 1;
    if (!orthographic) {
        // Points on the camera plane have no projection; keep them finite and far off-screen.
        float z = std::fabs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
        scale = 1 / z;
    }
    return {0.5f + c.x * scale / half.x * 0.5f, 0.5f + c.y * scale / half.y * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector2 half = HalfExtents();
    float depthScale = orthographic ? 1.0f : v.z;
    Vector3 c((v.x - 0.5f) * 2 * half.x * depthScale, (v.y - 0.5f) * 2 * half.y * depthScale, v.z);
    const Transform* t = transform();
    return t->position() + t->rotation() * c;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    Matrix4x4 m = glm::translate(Matrix4x4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(m);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        Vector2 half = HalfExtents();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

void Camera::OnEnable() {
    RenderRegistry::Of(world()).Add(this);
}

void Camera::OnDisable() {
    RenderRegistry::Of(world()).Remove(this);
}

Camera* Camera::main(const World& world) {
    // The registry lists enabled cameras on active objects, so the camera brain and the
    // renderer can ask every frame without searching the world. Reading it changes nothing.
    for (Camera* c : RenderRegistry::Of(const_cast<World&>(world)).cameras())
        if (!c->IsDestroyPending() && c->gameObject()->CompareTag(kMainCameraTag))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled())
            out.push_back(c);
    return out;
}

}  // namespace platform
