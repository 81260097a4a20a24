// The root of a user-interface tree. Its content is laid out in canvas units on a reference
// resolution and scaled to the screen: the scale matches the screen's width, its height, or a
// blend of both (in log space, so a screen twice as wide and half as high as the reference
// scales by 1 at a match of 0.5), or so that the whole reference fits the screen (expand) or
// covers it (shrink). An overlay canvas covers the whole screen; a camera canvas
// covers its camera's viewport. Canvases draw in ascending sorting order, and the pointer
// reaches them in the opposite order.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace platform {

/// Where a canvas sits: over the whole screen, or over one camera's viewport.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
std::string_view ToString(CanvasRenderMode mode);

/// How the scale follows the screen: by matchWidthOrHeight, or the smaller (Expand: the whole
/// reference stays on screen, in any orientation) or larger (Shrink) of the two ratios.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
std::string_view ToString(ScreenMatchMode mode);

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// The camera of a camera canvas (without one it covers the screen like an overlay).
    Handle<Camera> worldCamera;
    /// Drawing order among canvases, lowest first; later-made canvases draw last on ties.
    int sortingOrder = 0;
    /// The size in canvas units the layout is designed for (portrait phone).
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// With MatchWidthOrHeight: 0 scales with the screen's width, 1 with its height, values
    /// between blend the two.
    float matchWidthOrHeight = 0;

    /// Whether no canvas sits above this one (nested canvases belong to their root's layout).
    bool isRootCanvas() const;
    /// The topmost canvas of this one's tree (itself for a root canvas).
    Canvas* rootCanvas() const;
    /// The camera whose viewport the canvas covers, or null for the whole screen.
    Camera* camera() const;
    /// Screen pixels per canvas unit (1 for an empty reference resolution).
    float scaleFactor() const;
    /// The screen area the canvas covers, in pixels (origin bottom left).
    Rect pixelRect() const;
    /// The canvas's size in canvas units: the covered area divided by the scale factor.
    Vector2 size() const;
    /// Changes whenever the scale factor or the covered area changes; rect transforms compare
    /// it to know when to lay out again.
    std::uint64_t layoutStamp() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Rect lastPixels_{-1, -1, -1, -1};
    mutable float lastScale_ = -1;
    mutable Vector2 lastReference_{-1, -1};
    mutable std::uint64_t stamp_ = 0;
};

}  // namespace platform
