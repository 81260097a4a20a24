#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void Renderer::SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    own_ = false;
}

const MaterialPtr& Renderer::material() {
    if (material_ && !own_) {
        auto copy = std::make_shared<Material>(*material_);
        copy->SetName(material_->name() + " (Instance)");
        material_ = std::move(copy);
        own_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(MaterialPtr material) {
    material_ = std::move(material);
    own_ = material_ != nullptr;
}

void Renderer::OnEnable() {
    if (!registry_)
        registry_ = &RenderRegistry::Of(world());
    registry_->Add(this);
}

void Renderer::OnDisable() {
    // Never enabled, so in no list.
    if (registry_)
        registry_->Remove(this);
}

std::vector<Renderer*> Renderer::AllUnder(const GameObject& root, bool includeInactive) {
    return root.GetComponentsInChildren<Renderer>(includeInactive);
}

}  // namespace platform
