// Something drawn with a material: a mesh renderer, a trail, a particle renderer. As data for
// now: which mesh, which material, visible or not (the component's enabled flag).
//
// Shared versus own material: sharedMaterial() is the material as assigned, possibly used by
// other renderers too. material() is this renderer's own: the first call after a shared one
// was assigned replaces it with a copy named "<name> (Instance)", so that changes made through
// it stay on this renderer. SetMaterial(m) makes m this renderer's own (no copy is made).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

class GameObject;

class Renderer : public Component {
public:
    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own material (null when it has none).
    const MaterialPtr& material();
    void SetMaterial(MaterialPtr material);
    /// Whether the current material is this renderer's own rather than a shared one.
    bool HasOwnMaterial() const { return own_; }

    /// Every renderer on root and below it, inactive objects included unless told otherwise.
    static std::vector<Renderer*> AllUnder(const GameObject& root, bool includeInactive = true);

    /// What to draw: a primitive name ("Cube", "Sphere", "Quad") or a model resource path.
    std::string mesh;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    std::size_t registrySlot_ = RenderRegistry::kNoSlot;  // place in its draw list
    // This world's, found at the first enabling: pooled shots are enabled and disabled many
    // times a second, and finding the registry is a lookup by type.
    RenderRegistry* registry_ = nullptr;
    MaterialPtr material_;
    bool own_ = false;
};

}  // namespace platform
