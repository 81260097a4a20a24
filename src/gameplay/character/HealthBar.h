// A bar drawn by its material: "_Value" is the part shown, "_TargetValue" the value it moves
// to over 0.2 seconds.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

class HealthBar : public platform::Component {
public:
    /// Seconds the shown value takes to reach a new value.
    static constexpr float kEaseSeconds = 0.2f;

    /// Shows value (0..1): the target at once, the shown part over kEaseSeconds.
    void SetValue(float value);
    /// The bar's own material copy (null without a renderer).
    const platform::MaterialPtr& Material() const { return mat; }

    void Awake() override;

private:
    platform::MaterialPtr mat;
    const int valueId = platform::Material::PropertyToID("_Value");
    const int targetId = platform::Material::PropertyToID("_TargetValue");
};
