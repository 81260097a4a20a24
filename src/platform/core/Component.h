// Base of everything attached to a scene object. The world calls the virtual hooks at fixed
// moments of the frame (see World.h for the order); all of them are empty by default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;  // defined by the physics target

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    /// The scene object's name.
    const std::string& name() const;

    /// Per-frame calls (Update, LateUpdate, FixedUpdate) and OnEnable/OnDisable follow this flag.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component: it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Makes GameObject::SendMessage(name, arg) reach this component (animation clip events).
    void RegisterMessage(std::string name, std::function<void(const std::string&)> handler);
    /// Calls the handler registered under name; false when there is none.
    bool ReceiveMessage(const std::string& name, const std::string& arg);

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentIndex;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startQueued_ = false;
    std::size_t worldIndex_ = 0;  // slot in the world's creation-order list
    int routineCount_ = 0;        // routines it owns that have not ended
    // Its place in the world's by-type lists: creation order, type group, slot in the group.
    unsigned long long indexSerial_ = 0;
    std::uint32_t indexGroup_ = ~std::uint32_t{0};
    std::size_t indexSlot_ = 0;
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};

}  // namespace platform
