// The world's scenes: the loaded ones in load order, the persistent scene that outlives them,
// and which one is active (where new objects go). It only keeps the list; waking and
// destroying the scenes' objects is the world's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class World;

class SceneList {
public:
    /// Makes the persistent scene ("DontDestroyOnLoad"), activated from the start.
    explicit SceneList(World& world);
    ~SceneList();
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    /// Appends a scene that is not activated yet.
    Scene& Add(std::string name, int buildIndex);
    /// Takes a scene out of the list; when it was the active one, the first remaining scene
    /// that has finished loading (if any) becomes active.
    std::unique_ptr<Scene> Remove(Scene& scene);
    /// Empties the list, the loaded scenes first, then the persistent one.
    void Clear();

    Scene* active() const { return active_; }
    void SetActive(Scene* scene) { active_ = scene; }
    /// Loaded scenes, not counting the persistent one.
    int Count() const { return static_cast<int>(scenes_.size()); }
    Scene* At(int index) const;
    Scene* ByName(std::string_view name) const;
    Scene& persistent() const { return *persistent_; }
    /// The loaded scenes in load order (the persistent one is not among them).
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }

private:
    World& world_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
};

}  // namespace platform
