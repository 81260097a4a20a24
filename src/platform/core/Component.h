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
    Transform* transform() const { return transform_; }
    World& world() const { return *world_; }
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

    /// The per-frame calls, each with its own list of callees in the world.
    enum class Call : std::uint8_t { FixedUpdate, Update, LateUpdate };
    static constexpr std::size_t kCallCount = 3;

    // Lifecycle hooks. The per-frame ones are not called again on a component whose type does
    // not override them (the base versions say so), so an override must not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { NotCalled(Call::Update); }
    virtual void LateUpdate() { NotCalled(Call::LateUpdate); }
    virtual void FixedUpdate() { NotCalled(Call::FixedUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    /// Whether the world still calls this per-frame hook (false once the base version ran).
    bool IsCalled(Call call) const { return (calls_ & Bit(call)) != 0; }

private:
    friend class GameObject;
    friend class World;
    friend class ComponentIndex;
    friend class RoutineScheduler;
    friend class CallList;

    static constexpr std::uint8_t Bit(Call call) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(call));
    }
    /// Run by the base per-frame hooks: the world stops calling this one.
    void NotCalled(Call call);

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept beside it (asked for all the time)
    World* world_ = nullptr;          // its object's world, likewise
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
    // The per-frame hooks its type overrides, as far as known (all until the base one runs),
    // and its place in the world's list for each (CallList).
    std::uint8_t calls_ = 0b111;
    std::uint8_t callWhere_[kCallCount] = {};
    std::uint32_t callSlot_[kCallCount] = {};
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};

}  // namespace platform
