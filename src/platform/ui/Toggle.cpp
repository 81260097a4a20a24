#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_)
        return;
    isOn_ = value;
    ShowGraphic();
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnPointerClick() {
    if (IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn_);
}

}  // namespace platform
