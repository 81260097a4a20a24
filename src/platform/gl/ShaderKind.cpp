/*
 * Picks a shader kind from a material, first by case-sensitive parts of the shader name, then by
 * telltale float properties.
 */
#include "platform/gl/ShaderKind.h"

#include "platform/render/Material.h"

namespace platform {

namespace {
bool Has(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}
}  // namespace

// The order of tests decides when several parts match: "Particles/Unlit" gives Unlit, not
// Particle.
ShaderKind ShaderKindForName(std::string_view shader) {
    if (Has(shader, "Dissolve"))
        return ShaderKind::Dissolve;
    if (Has(shader, "HealthBar"))
        return ShaderKind::HealthBar;
    if (Has(shader, "Unlit"))
        return ShaderKind::Unlit;
    if (Has(shader, "Particle"))
        return ShaderKind::Particle;
    return ShaderKind::Lit;
}

ShaderKind ShaderKindFor(const Material& material) {
    const ShaderKind byName = ShaderKindForName(material.shader());
    if (byName != ShaderKind::Lit)
        return byName;
    static const int threshold = Material::PropertyToID("_Threshold");
    static const int value = Material::PropertyToID("_Value");
    // Reached only when the name gave Lit. If a material has both properties, the one listed first
    // wins.
    for (const auto& p : material.floats()) {
        if (p.id == threshold)
            return ShaderKind::Dissolve;
        if (p.id == value)
            return ShaderKind::HealthBar;
    }
    return ShaderKind::Lit;
}

}  // namespace platform
