// A push button: a click (press and release on the button) calls its listeners in order.
#pragma once

#include "platform/core/Delegate.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    /// Called on every click of an interactable button.
    MulticastDelegate<void()> onClick;

    void OnPointerClick() override;
};

}  // namespace platform
