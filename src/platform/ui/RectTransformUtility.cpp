/*
 * Converts through the rectangle's pivot in pixels and the canvas scale; the two conversions undo
 * each other.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// With the pivot at pixel (400, 300) and a scale of 2, screen point (420, 300) becomes (10, 0).
// The camera check applies only when a camera is passed and the canvas has one too.
std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                                                Vector2 screen,
                                                                                const Camera* cam) {
    if (!rect)
        return std::nullopt;
    Canvas* canvas = rect->rootCanvas();
    if (!canvas)
        return std::nullopt;
    // A camera that is not the one the canvas sits on would map the point somewhere else.
    if (cam && canvas->camera() && cam != canvas->camera())
        return std::nullopt;
    float scale = canvas->scaleFactor();
    // Written as a negation so that a NaN scale is refused along with zero, before the division.
    if (!(scale > 0))
        return std::nullopt;
    return (screen - rect->pixelPivot()) / scale;
}

std::optional<Vector2> RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect,
                                                                     Vector2 local) {
    if (!rect || !rect->rootCanvas())
        return std::nullopt;
    float scale = rect->scaleFactor();
    if (!(scale > 0))
        return std::nullopt;
    return rect->pixelPivot() + local * scale;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
    return rect && rect->ContainsScreenPoint(screen);
}

}  // namespace platform
