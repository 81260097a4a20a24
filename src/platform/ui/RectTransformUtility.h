// Conversions between screen points and rectangles.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace platform {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    /// The point of a rectangle's own space (origin at its pivot, canvas units) under a screen
    /// point (pixels). cam is the canvas's camera (null for an overlay canvas); canvases lie flat
    /// on their screen area, so the camera only has to match the canvas's. None when the
    /// rectangle is on no canvas, its canvas has no size, or cam is not the canvas's camera.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                                     Vector2 screen, const Camera* cam);
    /// The screen point (pixels) of a point of the rectangle's own space; none as above.
    static std::optional<Vector2> LocalPointToScreenPoint(const RectTransform* rect, Vector2 local);
    /// Whether a screen point lies inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen);
};

}  // namespace platform
