// The rectangle of a user-interface element, laid out inside its parent's rectangle. Anchors
// (fractions of the parent, min and max) mark a reference area in the parent; the size is that
// area's size plus sizeDelta; the pivot (a fraction of the own rectangle) sits at the anchored
// position from the anchors' pivot-weighted point. The rectangle of the canvas object itself is
// the whole canvas. Positions are canvas units (see Canvas) unless a name says pixels.
//
// Layout is cached: it is computed again only when this rectangle, an ancestor's, the parent
// or the canvas's scale or screen area changed since it was last asked for.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    /// Fraction of the own rectangle that anchoredPosition places (0.5, 0.5: its centre).
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    /// The rectangle in its own space: origin at the pivot, canvas units.
    Rect rect() const;
    /// The rectangle in the root canvas's space: origin at the canvas's bottom left corner.
    Rect canvasRect() const;
    /// The rectangle on the screen in pixels (origin bottom left).
    Rect pixelRect() const;
    /// The four corners on the screen in pixels, z = 0: bottom left, top left, top right,
    /// bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The pivot on the screen in pixels.
    Vector2 pixelPivot() const;
    /// Whether a screen point (pixels) lies in the rectangle (edges at the left and bottom in).
    bool ContainsScreenPoint(Vector2 screen) const;

    /// The root canvas of this rectangle, or null when it is on no canvas.
    Canvas* rootCanvas() const;
    /// Screen pixels per canvas unit; 0 when on no canvas.
    float scaleFactor() const;

    /// A fresh, never repeated stamp for a changed layout.
    static std::uint64_t NextLayoutStamp();

private:
    void MarkDirty() { dirty_ = true; }
    /// Brings the cached layout up to date and returns its stamp.
    std::uint64_t Ensure() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0};
    Vector2 sizeDelta_{100, 100};

    // Cached layout.
    mutable bool dirty_ = true;
    mutable std::uint64_t stamp_ = 0;        // of this layout
    mutable std::uint64_t sourceStamp_ = 0;  // of the parent's layout (or canvas) it came from
    mutable const Transform* parentTransform_ = nullptr;
    mutable Handle<RectTransform> parentRect_;
    mutable Handle<Canvas> ownCanvas_;
    mutable bool ownCanvasLooked_ = false;
    mutable Handle<Canvas> root_;
    mutable Rect canvasRect_{};
};

}  // namespace platform
