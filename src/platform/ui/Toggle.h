// An on/off switch: a click flips it. Its graphic (a check mark) is shown only while it is on.
#pragma once

#include "platform/core/Delegate.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle : public Selectable {
public:
    /// Called with the new value whenever the value changes through SetIsOn or a click.
    MulticastDelegate<void(bool)> onValueChanged;
    /// Shown while on, hidden while off.
    Handle<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Sets the value; listeners hear of it only when it changed.
    void SetIsOn(bool value);
    /// Sets the value without telling the listeners.
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    /// Shows the value again: references set in code after enabling are picked up here.
    void Start() override;
    void OnPointerClick() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace platform
