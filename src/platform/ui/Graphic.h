// Base of everything a canvas draws (images, texts). A graphic draws its object's rectangle; a
// graphic that is a raycast target also takes the pointer there, so the pointer router stops
// at it (and the pointer counts as over a control).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    /// Tint (multiplied with a sprite's pixels); the alpha fades the whole graphic.
    Color color = Color::White();
    /// Whether the graphic takes the pointer (blocks what lies below it).
    bool raycastTarget = true;

    /// The rectangle on the same object, or null when it has none.
    RectTransform* rectTransform() const;
    /// The root canvas it is drawn on, or null.
    Canvas* canvas() const;
    /// Whether the pointer router may stop here: active, enabled, a raycast target, on a canvas,
    /// and the screen point (pixels) inside its rectangle.
    bool Raycast(Vector2 screen) const;

private:
    mutable Handle<RectTransform> rect_;
    mutable bool looked_ = false;
};

}  // namespace platform
