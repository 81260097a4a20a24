/*
 * Finds a graphic's rectangle on its own object, and through that rectangle the canvas and the hit
 * test for the pointer.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    RectTransform* r = rect_.Get();
    if (!r && !looked_) {
        r = gameObject()->GetComponent<RectTransform>();
        rect_ = r;
        // Only a successful search is remembered, so a rectangle added later is still found.
        looked_ = r != nullptr;
    }
    return r;
}

Canvas* Graphic::canvas() const {
    RectTransform* r = rectTransform();
    return r ? r->rootCanvas() : nullptr;
}

bool Graphic::Raycast(Vector2 screen) const {
    if (!raycastTarget || !isActiveAndEnabled())
        return false;
    RectTransform* r = rectTransform();
    return r && r->ContainsScreenPoint(screen);
}

}  // namespace platform
