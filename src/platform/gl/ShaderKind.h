// The programs of the renderer, one per kind of surface, and how a material picks its kind.
#pragma once

#include <string_view>

namespace platform {

class Material;

enum class ShaderKind {
    Lit,        ///< "_BaseColor" under one directional light.
    Dissolve,   ///< "_MainColor"; fragments whose noise is below "_Threshold" (0..1) vanish.
    HealthBar,  ///< Fills its quad from the left to "_Value"; up to "_TargetValue" paler.
    Unlit,      ///< "_BaseColor" as it is (aim ring, markers, flat effects).
    Shadow,     ///< Soft dark disc under an object.
    Particle,   ///< Camera-facing soft point, added to what is behind.
    Trail,      ///< Ribbon with colour and fade per vertex.
    Sprite,     ///< Screen-space textured quads (user interface, texts).
    Count
};

/// The kind a material's shader name asks for: names containing "Dissolve", "HealthBar",
/// "Unlit" or "Particle" pick those; otherwise a material with "_Threshold" dissolves, one with
/// "_Value" is a health bar, and anything else is lit.
ShaderKind ShaderKindFor(const Material& material);
/// The same from a shader name alone (no property fallback).
ShaderKind ShaderKindForName(std::string_view shader);

}  // namespace platform
