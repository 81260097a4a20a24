// One parameter of an analytics event: a key and a value that is a text, an integer or an item
// record. Parameter lists keep their order; "none" (no list at all) differs from an empty list.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/ObjItem.h"

/// An event parameter's value; monostate stands for an absent value.
using CustomEventValue = std::variant<std::monostate, std::string, int, ObjItem>;

class CustomEventArgs {
public:
    CustomEventArgs() = default;
    CustomEventArgs(std::string key, CustomEventValue value)
        : m_evtKey(std::move(key)), m_evtValue(std::move(value)) {}

    std::string m_evtKey;
    CustomEventValue m_evtValue;

    /// "EventArg: Key = {key}   Value = {value as text}".
    std::string ToString() const;
};

/// A parameter list, or none.
using EventArgsList = std::optional<std::vector<CustomEventArgs>>;

/// The value as text: the text itself, the integer in decimal, "ObjItem" for an item record,
/// empty for an absent value.
std::string ValueText(const CustomEventValue& value);
/// The value as a service receives it: a JSON string, number, {"itemID", "count"} or null.
nlohmann::ordered_json ValueJson(const CustomEventValue& value);
