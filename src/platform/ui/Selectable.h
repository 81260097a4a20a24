// Base of the controls that take the pointer (buttons, toggles, sliders). The pointer router
// sends a press, the drags while held, the release, and a click when the release lands on the
// control that was pressed. A control that is not interactable, inactive or disabled gets none.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Selectable : public Component {
public:
    /// False: the control ignores the pointer (it still blocks what lies below its graphic).
    bool interactable = true;
    /// The graphic that shows the control's state (the drawer tints it while pressed).
    Handle<Graphic> targetGraphic;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    /// Whether a press on the control is being held.
    bool pressed() const { return pressed_; }

    // Pointer events from the router; screen points in pixels.
    virtual void OnPointerDown(Vector2 /*screen*/) { pressed_ = true; }
    virtual void OnPointerDrag(Vector2 /*screen*/) {}
    virtual void OnPointerUp(Vector2 /*screen*/) { pressed_ = false; }
    virtual void OnPointerClick() {}

    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace platform
