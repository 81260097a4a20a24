// A loaded scene: owns its scene objects. Objects of a scene that is not yet activated get no
// lifecycle calls and are not found by the finds.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    /// Activated scenes run: their objects get lifecycle calls and are found.
    bool isActivated() const { return activated_; }
    /// The persistent scene that keeps objects alive across scene loads.
    bool isPersistent() const { return persistent_; }

    /// Root objects in creation order (pending destroys excluded).
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;
    /// Every object of the scene in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class World;
    friend class SceneList;
    friend class GameObject;
    friend class Transform;

    World& world_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    bool activated_ = false;
    bool persistent_ = false;
    bool hasReleased_ = false;  // listed in the world's scenes to sweep
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace platform
