// Plays an animator controller on a scene object: parameter values, the current state and its
// clip time. Stepped once per frame by the AnimatorSystem (after the frame's updates) with the
// game delta times its speed: clip events due in the step reach the object's components by
// name (GameObject::SendMessage with the event's string), then at most one transition is
// taken. Parameter misuse (unknown name, wrong type) logs a warning (once per animator and
// problem) and changes nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

/// The current state of an Animator.
struct AnimatorStateInfo {
    std::string name;  ///< Empty without a controller.
    int nameHash = 0;
    /// Clip time over clip length; its whole part counts the loops played.
    float normalizedTime = 0;
    float length = 0;  ///< Seconds of the clip at speed 1.
    bool loop = false;
    float speed = 1;  ///< The state's own speed.
    bool IsName(std::string_view n) const { return n == name; }
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    /// The id of a parameter or state name, for the overloads that take one.
    static int StringToHash(std::string_view name) { return platform::StringToHash(name); }

    // Controller ---------------------------------------------------------------------------
    /// Loads the controller at a resource path and starts its default state; on failure logs
    /// the error (file and field) and returns false, keeping the current controller.
    bool SetController(std::string_view path);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters, by name or by StringToHash(name) ------------------------------------------
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    /// A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    /// Whether the controller has a parameter of this name.
    bool HasParameter(std::string_view name) const;

    /// A parameter id whose place in the controller is remembered after its first use, for the
    /// writes made every frame: the setters below act exactly as the ones taking the bare id,
    /// without searching the controller while the same animator keeps the same controller.
    class Parameter {
    public:
        Parameter() = default;
        explicit Parameter(int id) : id_(id) {}
        explicit Parameter(std::string_view name) : id_(StringToHash(name)) {}
        int id() const { return id_; }

    private:
        friend class Animator;
        int id_ = 0;
        std::uint64_t binding_ = 0;  // the animator's controller binding it was found in; 0: none
        int index_ = -1;
        AnimatorParameterType type_ = AnimatorParameterType::Float;
    };
    void SetBool(Parameter& p, bool value) {
        if (Bound(p, AnimatorParameterType::Bool))
            Put(values_[static_cast<std::size_t>(p.index_)].b, value);
        else
            SetBool(p.id_, value);
    }
    void SetFloat(Parameter& p, float value) {
        if (Bound(p, AnimatorParameterType::Float))
            Put(values_[static_cast<std::size_t>(p.index_)].f, value);
        else
            SetFloat(p.id_, value);
    }
    void SetInteger(Parameter& p, int value) {
        if (Bound(p, AnimatorParameterType::Int))
            Put(values_[static_cast<std::size_t>(p.index_)].i, value);
        else
            SetInteger(p.id_, value);
    }
    void SetTrigger(Parameter& p) {
        if (Bound(p, AnimatorParameterType::Trigger))
            Put(values_[static_cast<std::size_t>(p.index_)].b, true);
        else
            SetTrigger(p.id_);
    }
    void ResetTrigger(Parameter& p) {
        if (Bound(p, AnimatorParameterType::Trigger))
            Put(values_[static_cast<std::size_t>(p.index_)].b, false);
        else
            ResetTrigger(p.id_);
    }

    // Playback -----------------------------------------------------------------------------
    /// Jumps to a state by name (or name hash) at a normalised time, from its start by default.
    /// An unknown state logs a warning and changes nothing; returns whether it played.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool Play(int stateHash, float normalizedTime = 0);
    /// Playback speed multiplier (1 normal, 0 frozen), kept within 0..1e6 (NaN is taken as 0).
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed > 0 && speed < 1e6f ? speed : (speed >= 1e6f ? 1e6f : 0); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    /// Back to the default state with every parameter at its default.
    void Rebind();
    /// Advances by seconds of clip time at speed 1 (the system calls it with the frame delta).
    void Step(float seconds);

    UpdateMode updateMode = UpdateMode::Normal;
    /// When false, disabling the object or the component rebinds it, so it comes back fresh.
    bool keepStateOnDisable = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;
    /// Asks for the memory a step reads first, ahead of the step.
    void Prefetch() const { __builtin_prefetch(&controller_); }

    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    /// The parameter index for a lookup, or -1 after logging why it cannot be used. label is
    /// the name asked for; empty for a lookup by id, which the warning shows by its hash.
    int Param(int hash, std::string_view label, AnimatorParameterType wanted,
              bool triggerAsBool = false) const;
    void Warn(const std::string& message) const;
    /// Whether p's remembered place holds in this animator's controller for a parameter of
    /// type wanted, finding it first when p was found elsewhere. False sends the caller to the
    /// lookup by id, which warns as it always does.
    bool Bound(Parameter& p, AnimatorParameterType wanted) const {
        if (p.binding_ != binding_ || binding_ == 0)
            Find(p);
        return p.index_ >= 0 && p.type_ == wanted;
    }
    void Find(Parameter& p) const;
    /// Sets a parameter value; a change (a NaN always counts as one) has the transitions
    /// weighed again.
    template <class T>
    void Put(T& slot, T value) {
        if (!(slot == value))
            quiet_ = false;
        slot = value;
    }
    void Enter(int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float prevNormalized, float normalized) const;
    /// Fires the events between two clip times; false when a receiver changed the state.
    bool FireEvents(const AnimatorState& s, float from, float to, bool includeFrom);
    /// The earliest clip time of an event after `to` in state s (infinity: none; -infinity:
    /// not known).
    float FirstEventAfter(const AnimatorState& s, float to) const;

    // Not read by a step that has nothing to fire or weigh.
    std::vector<Value> values_;
    // Unique to this animator and controller across the process (0 without a controller), so a
    // remembered parameter place is never taken for another animator's or controller's.
    std::uint64_t binding_ = 0;
    mutable std::unordered_set<std::string> warned_;

    // What a step reads when nothing is due, kept together (under 64 bytes): a crowd's steps
    // wait on memory, so each animator's step should touch as few cache lines as it can.
    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    float time_ = 0;       // seconds into the current state's clip, unwrapped
    unsigned serial_ = 0;  // changes with every state change, so event receivers can be noticed
    float speed_ = 1;
    // Where the last search for events ended (state serial and clip time) and the earliest
    // event after it, so the steps short of that event skip the search.
    unsigned eventSerial_ = 0;
    float eventFrom_ = 0;
    float nextEvent_ = -std::numeric_limits<float>::infinity();
    bool fresh_ = true;  // the state has not advanced since it was entered
    // No transition's conditions held at the last look, and no parameter or state has changed
    // since, so the step need not ask again (exit times matter only where conditions hold).
    bool quiet_ = false;
    // Between OnEnable and OnDisable: active and enabled, as the system's step asks, without
    // reading the object's state.
    bool live_ = false;
};

}  // namespace platform
