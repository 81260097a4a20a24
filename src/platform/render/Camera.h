// A camera as data, with the projections gameplay and the user interface need. Camera space:
// x right, y up, +z forward (the world's conventions). Screen points are in pixels of the
// world's Screen, origin at the bottom left, y up; their z is the depth in metres along the
// camera's forward axis. The viewport rectangle is normalised (0..1 of the screen).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {

class World;

/// A base camera draws a frame; an overlay camera draws on top of a base camera that stacks it.
enum class CameraRenderType { Base, Overlay };
inline std::string_view ToString(CameraRenderType t) {
    return t == CameraRenderType::Overlay ? "Overlay" : "Base";
}

class Camera : public Component {
public:
    // Fields -------------------------------------------------------------------------------
    float fieldOfView = 60;      ///< Vertical, degrees (perspective).
    float nearClipPlane = 0.3f;  ///< Metres.
    float farClipPlane = 1000;   ///< Metres.
    bool orthographic = false;
    float orthographicSize = 5;  ///< Half the view height in metres (orthographic).
    Rect rect{0, 0, 1, 1};       ///< Normalised viewport; clamped to the screen when used.
    float depth = 0;             ///< Drawing order among base cameras, lowest first.
    int cullingMask = -1;        ///< Layers drawn (bit per layer).
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraRenderType renderType = CameraRenderType::Base;

    // Overlay stack ------------------------------------------------------------------------
    /// Appends an overlay camera to this base camera's stack. Refuses (with a warning) a
    /// missing or base camera, itself, one already stacked, or when this camera is an overlay.
    bool AddToStack(Camera* overlay);
    /// Takes an overlay camera off this camera's stack; false when it was not stacked.
    bool RemoveFromStack(Camera* overlay);
    /// The stacked overlay cameras that still exist, in drawing order.
    std::vector<Camera*> cameraStack() const;
    /// The stack as handles (some may be absent), for callers that must not allocate.
    const std::vector<Handle<Camera>>& stackHandles() const { return stack_; }

    // Viewport -----------------------------------------------------------------------------
    /// The viewport in pixels.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    /// Width over height of the viewport (1 when it is empty).
    float aspect() const;

    // Projections --------------------------------------------------------------------------
    /// Screen pixels of a world point; z is its depth in front of the camera in metres.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// screen.z is the depth in front of the camera in metres.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Viewport points: (0, 0) bottom left to (1, 1) top right of the viewport; z is depth.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    /// World to camera space (+z forward), for drawing.
    Matrix4x4 worldToCameraMatrix() const;
    /// Camera space to OpenGL clip space (depth -1..1), for drawing.
    Matrix4x4 projectionMatrix() const;

    // Finding cameras ----------------------------------------------------------------------
    /// The enabled camera tagged "MainCamera" on an active object (the first enabled when there
    /// are several), or null. Does not allocate.
    static Camera* main(const World& world);
    /// Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras(const World& world);

    static constexpr const char* kMainCameraTag = "MainCamera";

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half extents of the view at depth 1 (perspective) or in metres (orthographic).
    Vector2 HalfExtents() const;
    std::vector<Handle<Camera>> stack_;
};

}  // namespace platform
