#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace platform {

using nlohmann::json;

std::string_view ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "float";
}

int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {
/// Shorter clips would loop thousands of times a frame.
constexpr float kMinClipLength = 0.001f;

/// The first problem found while reading a document.
struct ReadError {
    std::string message;
};
}  // namespace

// Reads a controller document field by field; every failure names the file and the field's
// path ("states[1].events[0].time").
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(std::string_view file) : file_(file) {}

    std::shared_ptr<AnimatorController> Read(const json& doc) {
        auto c = std::make_shared<AnimatorController>();
        c->name_ = file_;
        Object(doc, "", {"parameters", "defaultState", "states", "anyStateTransitions"});
        if (doc.contains("parameters")) {
            const json& list = Array(doc["parameters"], "parameters");
            std::set<int> hashes;
            for (std::size_t i = 0; i < list.size(); ++i)
                c->parameters_.push_back(ReadParameter(list[i], Index("parameters", i), hashes));
        }
        if (!doc.contains("states"))
            Fail("states", "missing (a controller needs at least one state)");
        const json& states = Array(doc["states"], "states");
        if (states.empty())
            Fail("states", "empty (a controller needs at least one state)");
        // Names first, so transitions may point at states defined later.
        std::set<int> stateHashes;
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string at = Index("states", i);
            Object(states[i], at, {"name", "length", "loop", "speed", "events", "transitions"});
            AnimatorState s;
            s.name = String(states[i], at, "name", true);
            if (s.name.empty())
                Fail(at + ".name", "must not be empty");
            s.nameHash = StringToHash(s.name);
            if (!stateHashes.insert(s.nameHash).second)
                Fail(at + ".name", "duplicate state '" + s.name + "'");
            c->states_.push_back(std::move(s));
        }
        for (std::size_t i = 0; i < states.size(); ++i)
            ReadState(*c, states[i], Index("states", i), c->states_[i]);
        if (doc.contains("anyStateTransitions")) {
            const json& list = Array(doc["anyStateTransitions"], "anyStateTransitions");
            for (std::size_t i = 0; i < list.size(); ++i)
                c->anyState_.push_back(ReadTransition(*c, list[i], Index("anyStateTransitions", i)));
        }
        if (doc.contains("defaultState")) {
            std::string name = String(doc, "", "defaultState", true);
            c->defaultState_ = c->FindState(name);
            if (c->defaultState_ < 0)
                Fail("defaultState", "no state named '" + name + "'");
        }
        return c;
    }

private:
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ReadError{file_ + ": " + (field.empty() ? std::string("document") : field) + ": " + problem};
    }
    static std::string Join(const std::string& at, const std::string& key) {
        return at.empty() ? key : at + "." + key;
    }
    static std::string Index(const std::string& at, std::size_t i) {
        return at + "[" + std::to_string(i) + "]";
    }

    void Object(const json& j, const std::string& at, std::initializer_list<const char*> allowed) const {
        if (!j.is_object())
            Fail(at, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known =
                std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
            if (!known)
                Fail(Join(at, it.key()), "unknown field");
        }
    }
    const json& Array(const json& j, const std::string& at) const {
        if (!j.is_array())
            Fail(at, "expected a list");
        return j;
    }
    std::string String(const json& j, const std::string& at, const char* key, bool required) const {
        if (!j.contains(key)) {
            if (required)
                Fail(Join(at, key), "missing");
            return {};
        }
        if (!j[key].is_string())
            Fail(Join(at, key), "expected a string");
        return j[key].get<std::string>();
    }
    float Number(const json& j, const std::string& at, const char* key, float fallback,
                 bool required = false) const {
        if (!j.contains(key)) {
            if (required)
                Fail(Join(at, key), "missing");
            return fallback;
        }
        if (!j[key].is_number())
            Fail(Join(at, key), "expected a number");
        double v = j[key].get<double>();
        if (!std::isfinite(v))
            Fail(Join(at, key), "expected a finite number");
        if (std::abs(v) > std::numeric_limits<float>::max())
            Fail(Join(at, key), "out of range");  // converting it to float would be undefined
        return static_cast<float>(v);
    }
    bool Bool(const json& j, const std::string& at, const char* key, bool fallback) const {
        if (!j.contains(key))
            return fallback;
        if (!j[key].is_boolean())
            Fail(Join(at, key), "expected true or false");
        return j[key].get<bool>();
    }

    AnimatorParameter ReadParameter(const json& j, const std::string& at, std::set<int>& hashes) const {
        Object(j, at, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = String(j, at, "name", true);
        if (p.name.empty())
            Fail(at + ".name", "must not be empty");
        p.nameHash = StringToHash(p.name);
        if (!hashes.insert(p.nameHash).second)
            Fail(at + ".name", "duplicate parameter '" + p.name + "'");
        std::string type = String(j, at, "type", true);
        if (type == "float") {
            p.type = AnimatorParameterType::Float;
            p.defaultFloat = Number(j, at, "default", 0);
        } else if (type == "int") {
            p.type = AnimatorParameterType::Int;
            float v = Number(j, at, "default", 0);
            if (v != std::floor(v))
                Fail(at + ".default", "expected a whole number for an int parameter");
            // Converting a float outside the int range is undefined, not merely wrong.
            if (!(v >= -2147483648.0f && v < 2147483648.0f))
                Fail(at + ".default", "out of range for an int parameter");
            p.defaultInt = static_cast<int>(v);
        } else if (type == "bool") {
            p.type = AnimatorParameterType::Bool;
            p.defaultBool = Bool(j, at, "default", false);
        } else if (type == "trigger") {
            p.type = AnimatorParameterType::Trigger;
            if (j.contains("default"))
                Fail(at + ".default", "a trigger has no default");
        } else {
            Fail(at + ".type", "expected bool, float, int or trigger, not '" + type + "'");
        }
        return p;
    }

    void ReadState(const AnimatorController& c, const json& j, const std::string& at,
                   AnimatorState& s) const {
        s.length = Number(j, at, "length", 1);
        if (s.length < kMinClipLength)
            Fail(at + ".length", "must be at least 0.001 seconds");
        s.loop = Bool(j, at, "loop", false);
        s.speed = Number(j, at, "speed", 1);
        if (s.speed < 0)
            Fail(at + ".speed", "must not be negative");
        if (j.contains("events")) {
            const json& list = Array(j["events"], at + ".events");
            for (std::size_t i = 0; i < list.size(); ++i) {
                std::string e = Index(at + ".events", i);
                Object(list[i], e, {"time", "function", "string"});
                AnimationEvent ev;
                ev.time = Number(list[i], e, "time", 0, true);
                if (ev.time < 0 || ev.time > s.length)
                    Fail(e + ".time", "must lie within the clip (0.." + Text(s.length) + ")");
                ev.function = String(list[i], e, "function", true);
                if (ev.function.empty())
                    Fail(e + ".function", "must not be empty");
                ev.stringParameter = String(list[i], e, "string", false);
                s.events.push_back(std::move(ev));
            }
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        if (j.contains("transitions")) {
            const json& list = Array(j["transitions"], at + ".transitions");
            for (std::size_t i = 0; i < list.size(); ++i)
                s.transitions.push_back(ReadTransition(c, list[i], Index(at + ".transitions", i)));
        }
    }

    AnimatorTransition ReadTransition(const AnimatorController& c, const json& j,
                                      const std::string& at) const {
        Object(j, at, {"to", "conditions", "exitTime"});
        AnimatorTransition t;
        std::string to = String(j, at, "to", true);
        t.destination = c.FindState(to);
        if (t.destination < 0)
            Fail(at + ".to", "no state named '" + to + "'");
        if (j.contains("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = Number(j, at, "exitTime", 0);
            if (t.exitTime < 0)
                Fail(at + ".exitTime", "must not be negative");
        }
        if (j.contains("conditions")) {
            const json& list = Array(j["conditions"], at + ".conditions");
            for (std::size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(ReadCondition(c, list[i], Index(at + ".conditions", i)));
        }
        if (t.conditions.empty() && !t.hasExitTime)
            Fail(at, "a transition needs conditions or an exit time");
        return t;
    }

    AnimatorCondition ReadCondition(const AnimatorController& c, const json& j, const std::string& at) const {
        Object(j, at, {"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        std::string name = String(j, at, "parameter", true);
        cond.parameter = c.FindParameter(StringToHash(name));
        if (cond.parameter < 0)
            Fail(at + ".parameter", "no parameter named '" + name + "'");
        const AnimatorParameterType type = c.parameters()[static_cast<std::size_t>(cond.parameter)].type;
        static const std::map<std::string, AnimatorConditionMode> kModes = {
            {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
        };
        std::string mode = String(j, at, "mode", true);
        auto it = kModes.find(mode);
        if (it == kModes.end())
            Fail(at + ".mode", "expected if, ifNot, greater, less, equals or notEqual, not '" + mode + "'");
        cond.mode = it->second;
        bool fits = false;
        switch (type) {
            case AnimatorParameterType::Bool:
                fits = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                break;
            case AnimatorParameterType::Trigger:
                fits = cond.mode == AnimatorConditionMode::If;
                break;
            case AnimatorParameterType::Float:
                fits =
                    cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less;
                break;
            case AnimatorParameterType::Int:
                fits = cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
                break;
        }
        if (!fits)
            Fail(at + ".mode", "'" + mode + "' does not apply to the " + std::string(ToString(type)) +
                                   " parameter '" + name + "'");
        bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        if (numeric) {
            cond.threshold = Number(j, at, "threshold", 0, true);
        } else if (j.contains("threshold")) {
            Fail(at + ".threshold", "only float and int conditions have a threshold");
        }
        return cond;
    }

    static std::string Text(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }

    std::string file_;
};

AnimatorController::LoadResult AnimatorController::Parse(std::string_view text, std::string_view fileName) {
    LoadResult result;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double.
        result.error = std::string(fileName) + ": not valid JSON (" + e.what() + ")";
        return result;
    }
    try {
        result.controller = AnimatorControllerReader(fileName).Read(doc);
    } catch (const ReadError& e) {
        result.error = e.message;
    }
    return result;
}

namespace {
/// Controllers already loaded in a world, by resource path.
struct ControllerCache {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byPath;
};
}  // namespace

AnimatorController::LoadResult AnimatorController::Load(World& world, std::string_view path) {
    auto& cache = world.State<ControllerCache>();
    if (auto it = cache.byPath.find(path); it != cache.byPath.end())
        return {it->second, {}};
    auto text = world.resources().LoadText(path);
    if (!text)
        return {nullptr, std::string(path) + ": animator controller not found in the assets"};
    LoadResult r = Parse(*text, path);
    if (r)
        cache.byPath.emplace(std::string(path), r.controller);
    return r;
}

int AnimatorController::FindState(std::string_view name) const {
    return FindStateByHash(StringToHash(name));
}

int AnimatorController::FindStateByHash(int nameHash) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

}  // namespace platform
