/*
 * Funnels every change of value, range or rounding through Set, which clamps, stores, moves the
 * fill and handle anchors, and calls listeners last, so that they see the finished state. Enabling
 * and starting only show the current value again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

void Slider::SetRange(float minValue, float maxValue) {
    if (minValue > maxValue)
        std::swap(minValue, maxValue);
    minValue_ = minValue;
    maxValue_ = maxValue;
    Set(value_, false);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, false);
}

float Slider::Clamp(float v) const {
    // NaN would pass through std::clamp unchanged, so non-finite input becomes the minimum first.
    if (!std::isfinite(v))
        v = minValue_;
    v = std::clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because a new range moves its share.
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    float range = maxValue_ - minValue_;
    return range > 0 ? (value_ - minValue_) / range : 0.0f;
}

void Slider::SetNormalizedValue(float share) {
    SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(share));
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float share = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the x anchors follow the value; y is read back so the bar keeps its vertical
        // placement.
        fill->SetAnchorMin(Vector2(0, fill->anchorMin().y));
        fill->SetAnchorMax(Vector2(share, fill->anchorMax().y));
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin(Vector2(share, handle->anchorMin().y));
        handle->SetAnchorMax(Vector2(share, handle->anchorMax().y));
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect || !IsInteractable())
        return;
    // A bar that starts at pixel 100 and is 200 wide, pressed at 150, gives share 0.25, or 2.5 in
    // a range of 0 to 10.
    Rect r = rect->pixelRect();
    if (r.width > 0)
        SetNormalizedValue((screen.x - r.x) / r.width);
}

void Slider::OnPointerDown(Vector2 screen) {
    Selectable::OnPointerDown(screen);
    SetFromPointer(screen);
}

void Slider::OnPointerDrag(Vector2 screen) {
    SetFromPointer(screen);
}

}  // namespace platform
