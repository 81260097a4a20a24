// Plays an animator controller on a scene object: parameter values, the current state and its
// clip time. Stepped once per frame by the AnimatorSystem (after the frame's updates) with the
// game delta times its speed: clip events due in the step reach the object's components by
// name (GameObject::SendMessage with the event's string), then at most one transition is
// taken. Parameter misuse (unknown name, wrong type) logs a warning (once per animator and
// problem) and changes nothing.
#pragma once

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
    /// Asks for the memory of the parameter values a step reads, ahead of the step.
    void Prefetch() const { __builtin_prefetch(values_.data()); }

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
    /// Sets a parameter value, noting a change (a NaN always counts as one).
    template <class T>
    void Put(T& slot, T value) {
        if (!(slot == value))
            ++valuesVersion_;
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

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    float time_ = 0;       // seconds into the current state's clip, unwrapped
    bool fresh_ = true;    // the state has not advanced since it was entered
    unsigned serial_ = 0;  // changes with every state change, so event receivers can be noticed
    float speed_ = 1;
    // Parameter changes, counted, and the count and state serial at which no transition's
    // conditions held (so the step need not ask again until either moves).
    unsigned long long valuesVersion_ = 0;
    unsigned long long quietVersion_ = ~0ull;
    unsigned quietSerial_ = 0;
    // Where the last search for events ended (state serial and clip time) and the earliest
    // event after it, so the steps short of that event skip the search.
    unsigned eventSerial_ = 0;
    float eventFrom_ = 0;
    float nextEvent_ = -std::numeric_limits<float>::infinity();
    // Between OnEnable and OnDisable: active and enabled, as the system's step asks, without
    // reading the object's state.
    bool live_ = false;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace platform
