// A value in a range shown as a filled bar: the fill rectangle's anchors span the filled share
// from the left, and the handle rectangle sits at its end. Dragging along the slider sets the
// value while it is interactable.
#pragma once

#include "platform/core/Delegate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
public:
    /// Called with the new value whenever the value changes through SetValue or a drag.
    MulticastDelegate<void(float)> onValueChanged;
    /// Stretched from the left edge to the value's share.
    Handle<RectTransform> fillRect;
    /// Placed at the value's share.
    Handle<RectTransform> handleRect;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Sets the range (a reversed range is swapped) and clamps the value into it, silently.
    void SetRange(float minValue, float maxValue);
    /// Whole numbers only: values are rounded.
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    /// Clamps (and rounds for whole numbers); listeners hear of it only when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a share of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float share);

    void OnEnable() override;
    /// Shows the value again: references set in code after enabling are picked up here.
    void Start() override;
    void OnPointerDown(Vector2 screen) override;
    void OnPointerDrag(Vector2 screen) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace platform
