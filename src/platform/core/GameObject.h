// A scene object: a name, an own active flag, a layer and a tag, a transform and components.
// Its scene owns it; it owns its components. Create and destroy objects through World.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;
class World;

/// Editor-side flags of a scene object: helper objects the engine makes for itself are
/// hidden from tools and left out when a scene is saved.
enum class HideFlags { None = 0, HideInHierarchy = 1, DontSave = 2, HideAndDontSave = 3 };
inline bool HasFlag(HideFlags flags, HideFlags bit) {
    return (static_cast<int>(flags) & static_cast<int>(bit)) != 0;
}

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// The own active flag; changing it delivers OnEnable/OnDisable down the hierarchy.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself, all its ancestors active, and its scene activated.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    /// Sets the own active flags of several objects, then delivers the lifecycle calls once
    /// every new state is in place (a parent's creation call sees its woken children).
    static void SetActive(std::span<const std::pair<GameObject*, bool>> objects);

    /// Layer 0..31 (physics masks, cameras).
    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World& world() const { return *world_; }

    /// Attaches a new T; it gets Awake and OnEnable at once when this object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    /// The first component of type T (or derived), null when none; pending destroys excluded.
    template <class T>
    T* GetComponent() const {
        // The last answer holds while that component is not going: components are only ever
        // appended, and a removed one is forgotten here before it is freed.
        if (lastAskedType_ == &typeid(T) && !lastFound_->IsDestroyPending())
            return static_cast<T*>(lastFoundAs_);
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyPending()) {
                lastAskedType_ = &typeid(T);
                lastFound_ = c.get();
                lastFoundAs_ = t;
                return t;
            }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyPending())
                out.push_back(t);
        return out;
    }
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }
    /// Searches this object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* c = GetComponent<T>())
            return c;
        for (Transform* child : transform_->children())
            if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the handler that a component registered under name (Component::RegisterMessage).
    /// Returns whether any component handled it.
    bool SendMessage(const std::string& name, const std::string& arg = {});

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* c : GetComponents<T>())
            out.push_back(c);
        for (Transform* child : transform_->children())
            child->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    /// Recomputes activeInHierarchy for this subtree and delivers the lifecycle calls.
    void RefreshActive();
    /// The same for several hierarchies at once: every object's new state is set before the
    /// first hook runs, so creation calls find the whole of what wakes with them.
    static void RefreshActive(std::span<GameObject* const> roots);
    /// Sets activeInHierarchy down the subtree where it changes, recording each change.
    void MarkActive(std::vector<std::pair<Handle<GameObject>, bool>>& changed);

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    HideFlags hideFlags_ = HideFlags::None;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool released_ = false;  // destroyed; its scene frees it at the next sweep
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's last answer (a struck enemy is asked for its entity by every shot):
    // the type asked for, the component found, and it as that type.
    mutable const std::type_info* lastAskedType_ = nullptr;
    mutable const Component* lastFound_ = nullptr;
    mutable void* lastFoundAs_ = nullptr;
};

}  // namespace platform
