#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    transform_->Component::transform_ = transform_;
    transform_->world_ = &world;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    const int next = std::clamp(layer, 0, 31);
    if (next == layer_)
        return;
    world_->NoteLayerChange(layer_);
    world_->NoteLayerChange(next);
    layer_ = next;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->world_ = world_;
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    if (activeInHierarchy_)
        world_->Wake(c);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::SetActive(std::span<const std::pair<GameObject*, bool>> objects) {
    std::vector<GameObject*> changed;
    for (auto [go, value] : objects)
        if (go && go->activeSelf_ != value) {
            go->activeSelf_ = value;
            changed.push_back(go);
        }
    RefreshActive(changed);
}

void GameObject::RefreshActive() {
    GameObject* self = this;
    RefreshActive(std::span<GameObject* const>(&self, 1));
}

void GameObject::MarkActive(std::vector<std::pair<Handle<GameObject>, bool>>& changed) {
    bool parentActive = transform_->parent() ? transform_->parent()->gameObject()->activeInHierarchy_
                                             : (scene_ && scene_->isActivated());
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    world_->NoteLayerChange(layer_);
    changed.emplace_back(this, now);
    for (Transform* child : transform_->children())
        child->gameObject()->MarkActive(changed);
}

void GameObject::RefreshActive(std::span<GameObject* const> roots) {
    if (roots.empty())
        return;
    World& world = *roots.front()->world_;
    // Hooks may activate other objects while this pass runs: each nesting level keeps its own
    // list, and the lists keep their capacity so a warm pool cycle allocates nothing.
    if (world.activationDepth_ == world.activationScratch_.size())
        world.activationScratch_.emplace_back();
    auto& changed = world.activationScratch_[world.activationDepth_++];
    changed.clear();
    for (GameObject* root : roots)
        root->MarkActive(changed);
    // Components and objects may change while their hooks run: walk by index, and skip an
    // object whose state a hook has turned back (that hook's own pass has handled it).
    for (std::size_t k = 0; k < changed.size(); ++k) {
        // Read in place: hooks only ever add to deeper levels' lists, so this entry stays put,
        // and a copy of its handle would cost two atomic count changes per object.
        const bool becameActive = changed[k].second;
        GameObject* go = changed[k].first.GetEvenIfDestroying();
        if (!go || go->activeInHierarchy_ != becameActive)
            continue;
        if (becameActive) {
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                if (!go->activeInHierarchy_)
                    break;
                Component* c = go->components_[i].get();
                if (c != go->transform_ && !c->IsDestroyPending())
                    world.Wake(c);
            }
        } else {
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (c != go->transform_)
                    world.DeliverDisable(c);
            }
            world.ObjectDeactivated(go);
        }
    }
    changed.clear();
    --world.activationDepth_;
}

bool GameObject::SendMessage(const std::string& name, const std::string& arg) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsDestroyPending() && c->ReceiveMessage(name, arg))
            handled = true;
    }
    return handled;
}

}  // namespace platform
