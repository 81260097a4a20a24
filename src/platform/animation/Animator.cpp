#include "platform/animation/Animator.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// More loops than this in one step (a tiny clip and a huge delta) are not worth replaying.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

void Animator::Awake() {
    AnimatorSystem::Of(world()).Register(this);
}

void Animator::OnDestroy() {
    AnimatorSystem::Of(world()).Unregister(this);
}

void Animator::OnEnable() {
    live_ = true;
}

void Animator::OnDisable() {
    live_ = false;
    if (!keepStateOnDisable)
        Rebind();
}

void Animator::Warn(const std::string& message) const {
    // Game code sets parameters every frame: one line per distinct problem, not sixty a second.
    if (!warned_.insert(message).second)
        return;
    world().console().LogWarning("Animator on '" + name() + "': " + message);
}

bool Animator::SetController(std::string_view path) {
    auto r = AnimatorController::Load(world(), path);
    if (!r) {
        world().console().LogError("Animator on '" + name() + "': " + r.error);
        return false;
    }
    SetController(r.controller);
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Every binding gets a number no other has had, even one of a freed animator at this address.
    static std::atomic<std::uint64_t> bindings{0};
    controller_ = std::move(controller);
    binding_ = controller_ ? bindings.fetch_add(1, std::memory_order_relaxed) + 1 : 0;
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    quiet_ = false;
    state_ = -1;
    if (!controller_)
        return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    Enter(controller_->defaultState(), 0);
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state)];
    time_ = std::max(normalizedTime, 0.0f) * s.length;
    fresh_ = true;
    quiet_ = false;
    ++serial_;
}

namespace {
std::string HashLabel(int id) {
    // Appended, not "#" + ...: g++ 12 at -O3 reports a false -Wrestrict on that form.
    std::string label(1, '#');
    label += std::to_string(id);
    return label;
}
}  // namespace

int Animator::Param(int hash, std::string_view label, AnimatorParameterType wanted,
                    bool triggerAsBool) const {
    // Parameters set by id have no name to show: the label is made only for a warning.
    auto shown = [&] { return label.empty() ? HashLabel(hash) : std::string(label); };
    if (!controller_) {
        Warn("no animator controller, so no parameter '" + shown() + "'");
        return -1;
    }
    int i = controller_->FindParameter(hash);
    if (i < 0) {
        Warn("parameter '" + shown() + "' does not exist");
        return -1;
    }
    AnimatorParameterType type = controller_->parameters()[static_cast<std::size_t>(i)].type;
    if (type != wanted && !(triggerAsBool && type == AnimatorParameterType::Trigger)) {
        Warn("parameter '" + shown() + "' is a " + std::string(ToString(type)) + ", not a " +
             std::string(ToString(wanted)));
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(StringToHash(name), name, AnimatorParameterType::Bool); i >= 0)
        Put(values_[i].b, value);
}
void Animator::SetBool(int id, bool value) {
    if (int i = Param(id, {}, AnimatorParameterType::Bool); i >= 0)
        Put(values_[i].b, value);
}
bool Animator::GetBool(std::string_view name) const {
    int i = Param(StringToHash(name), name, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int id) const {
    int i = Param(id, {}, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[i].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(StringToHash(name), name, AnimatorParameterType::Float); i >= 0)
        Put(values_[i].f, value);
}
void Animator::SetFloat(int id, float value) {
    if (int i = Param(id, {}, AnimatorParameterType::Float); i >= 0)
        Put(values_[i].f, value);
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(StringToHash(name), name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    int i = Param(id, {}, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(StringToHash(name), name, AnimatorParameterType::Int); i >= 0)
        Put(values_[i].i, value);
}
void Animator::SetInteger(int id, int value) {
    if (int i = Param(id, {}, AnimatorParameterType::Int); i >= 0)
        Put(values_[i].i, value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(StringToHash(name), name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int id) const {
    int i = Param(id, {}, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(StringToHash(name), name, AnimatorParameterType::Trigger); i >= 0)
        Put(values_[i].b, true);
}
void Animator::SetTrigger(int id) {
    if (int i = Param(id, {}, AnimatorParameterType::Trigger); i >= 0)
        Put(values_[i].b, true);
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(StringToHash(name), name, AnimatorParameterType::Trigger); i >= 0)
        Put(values_[i].b, false);
}
void Animator::ResetTrigger(int id) {
    if (int i = Param(id, {}, AnimatorParameterType::Trigger); i >= 0)
        Put(values_[i].b, false);
}

void Animator::Find(Parameter& p) const {
    p.binding_ = binding_;
    p.index_ = controller_ ? controller_->FindParameter(p.id_) : -1;
    if (p.index_ >= 0)
        p.type_ = controller_->parameters()[static_cast<std::size_t>(p.index_)].type;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(StringToHash(name)) >= 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        Warn("no animator controller to play '" + std::string(state) + "'");
        return false;
    }
    int s = controller_->FindState(state);
    if (s < 0) {
        Warn("state '" + std::string(state) + "' does not exist");
        return false;
    }
    Enter(s, normalizedTime);
    return true;
}

bool Animator::Play(int stateHash, float normalizedTime) {
    if (!controller_) {
        Warn("no animator controller to play state " + HashLabel(stateHash));
        return false;
    }
    int s = controller_->FindStateByHash(stateHash);
    if (s < 0) {
        Warn("state " + HashLabel(stateHash) + " does not exist");
        return false;
    }
    Enter(s, normalizedTime);
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0)
        return info;
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state_)];
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.normalizedTime = time_ / s.length;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    return info;
}

float Animator::FirstEventAfter(const AnimatorState& s, float to) const {
    // An event's clip time grows with the loop, so the earliest one past `to` lies in to's loop
    // or the next, as long as every event of the next loop is past it (rounding aside, it is).
    const double first = s.loop ? std::floor(static_cast<double>(to) / s.length) : 0;
    const double last = s.loop ? first + 1 : 0;
    float earliest = std::numeric_limits<float>::infinity();
    for (double loop = first; loop <= last; ++loop)
        for (const AnimationEvent& e : s.events) {
            const float t = static_cast<float>(loop * s.length + e.time);
            if (t > to)
                earliest = std::min(earliest, t);
            else if (loop > first)
                return -std::numeric_limits<float>::infinity();
        }
    return earliest;
}

bool Animator::FireEvents(const AnimatorState& s, float from, float to, bool includeFrom) {
    if (s.events.empty())
        return true;
    // Playing on from where the last search ended, in the same state: nothing is due before
    // the event found then.
    if (!includeFrom && serial_ == eventSerial_ && from == eventFrom_ && to < nextEvent_) {
        eventFrom_ = to;
        return true;
    }
    const unsigned serial = serial_;
    std::shared_ptr<const AnimatorController> keep;  // a receiver may swap the controller
    auto due = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    // Loop numbers in double and capped, so a huge speed cannot overflow them.
    double firstLoop = 0, lastLoop = 0;
    if (s.loop) {
        firstLoop = std::floor(static_cast<double>(from) / s.length);
        lastLoop = std::min(std::floor(static_cast<double>(to) / s.length), firstLoop + kMaxLoopsPerStep);
    }
    for (double loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const AnimationEvent& e : s.events) {
            float t = static_cast<float>(loop * s.length + e.time);
            if (!due(t))
                continue;
            if (!keep)
                keep = controller_;
            if (!gameObject()->SendMessage(e.function, e.stringParameter))
                Warn("event '" + e.function + "' of state '" + s.name + "' has no receiver");
            // A receiver may destroy the object or switch the state: the rest of this clip is void.
            if (IsDestroyPending() || serial_ != serial || !controller_)
                return false;
        }
    }
    eventSerial_ = serial_;
    eventFrom_ = to;
    nextEvent_ = FirstEventAfter(s, to);
    return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const AnimatorParameterType type =
            controller_->parameters()[static_cast<std::size_t>(c.parameter)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float prev, float now) const {
    if (!t.hasExitTime)
        return true;
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state_)];
    if (!s.loop)
        return now >= t.exitTime;
    // A looping clip offers the exit once per loop, when playback passes it.
    if (now < t.exitTime)
        return false;
    float k = std::ceil(prev - t.exitTime);  // first loop whose exit point is not behind prev
    float point = t.exitTime + std::max(k, 0.0f);
    if (point == prev && !fresh_)
        point += 1;
    return point <= now;
}

void Animator::Step(float seconds) {
    if (!controller_ || state_ < 0 || IsDestroyPending())
        return;
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state_)];
    // Capped far beyond any real frame, so absurd speeds cannot push the clock to infinity.
    const float advance = seconds > 0 ? std::min(seconds * speed_ * s.speed, 1e3f * s.length) : 0.0f;
    const float from = time_;
    const float to = time_ + advance;
    // Most frames of most animators: playing on with no event due, no transition that can be
    // taken and the clock far from its wrap. This is the rest of the step for such a frame.
    if (quiet_ && advance > 0 && !(s.loop && to > 1e4f * s.length)) {
        if (s.events.empty()) {
            time_ = to;
            fresh_ = false;
            return;
        }
        if (!fresh_ && serial_ == eventSerial_ && from == eventFrom_ && to < nextEvent_) {
            time_ = to;
            eventFrom_ = to;
            return;
        }
    }
    const bool wasFresh = fresh_;
    if (advance > 0) {
        time_ = to;
        if (!FireEvents(s, from, to, wasFresh))
            return;
        if (!IsDestroyPending()) {
            // Keep the clock small on long loops; events and exit times work within a loop.
            if (s.loop && time_ > 1e4f * s.length)
                time_ = std::fmod(time_, s.length);
        }
    }
    const float prevN = from / s.length, nowN = to / s.length;
    auto take = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                Put(values_[static_cast<std::size_t>(c.parameter)].b, false);
        Enter(t.destination, 0);
    };
    // Conditions read only the parameters: once none held in this state, none can until a
    // parameter changes or the state does (exit times matter only where conditions hold).
    if (!quiet_) {
        bool someHold = false;
        for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
            if (t.destination == state_)
                continue;  // an any-state transition never restarts its own target
            if (ConditionsHold(t)) {
                someHold = true;
                if (ExitTimeReached(t, prevN, nowN)) {
                    take(t);
                    return;
                }
            }
        }
        for (const AnimatorTransition& t : s.transitions) {
            if (ConditionsHold(t)) {
                someHold = true;
                if (ExitTimeReached(t, prevN, nowN)) {
                    take(t);
                    return;
                }
            }
        }
        if (!someHold)
            quiet_ = true;
    }
    if (advance > 0)
        fresh_ = false;
}

}  // namespace platform
