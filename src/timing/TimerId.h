// The group key of timers: none, a scene object or component (by identity, which stays unique
// after the object is gone), or any other value with its own equality (a string, a number).
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/core/Object.h"

namespace Utility {

namespace detail {
// Kept outside TimerId so that comparing the stored values never considers TimerId's own
// converting constructors.
struct TimerIdHolder {
    virtual ~TimerIdHolder() = default;
    virtual bool Equals(const TimerIdHolder& other) const = 0;
    virtual std::type_index Type() const = 0;
};
template <class V>
struct TimerIdValue final : TimerIdHolder {
    explicit TimerIdValue(V v) : value(std::move(v)) {}
    bool Equals(const TimerIdHolder& other) const override {
        return other.Type() == Type() && static_cast<const TimerIdValue&>(other).value == value;
    }
    std::type_index Type() const override { return typeid(V); }
    V value;
};
}  // namespace detail

class TimerId {
public:
    /// No id.
    TimerId() = default;
    TimerId(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    /// A scene object or component, compared by identity; a null pointer gives no id. Held
    /// without an allocation: every timer a component starts carries one.
    template <class T>
    requires std::derived_from<T, platform::Object> TimerId(
        const T* object) {  // NOLINT(google-explicit-constructor)
        if (object) {
            objectId_ = object->GetInstanceID();
            hasObject_ = true;
        }
    }
    TimerId(const char* text) : TimerId(std::string(text ? text : "")) {}  // NOLINT
    /// Any other value comparable with ==.
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, TimerId> && !std::is_same_v<std::decay_t<T>, bool> &&
             !std::is_same_v<std::decay_t<T>, std::nullptr_t> &&
             !(std::is_pointer_v<std::decay_t<T>> &&
               std::derived_from<std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>,
                                 platform::Object>)&&std::equality_comparable<std::decay_t<T>> &&
             std::copy_constructible<std::decay_t<T>>)
        TimerId(const T& value)  // NOLINT(google-explicit-constructor)
        : value_(std::make_shared<detail::TimerIdValue<std::decay_t<T>>>(value)) {}

    /// Whether an id is held (not none).
    bool HasValue() const { return hasObject_ || value_ != nullptr; }
    /// HasValue().
    explicit operator bool() const { return HasValue(); }

    /// Equal when both are none, or both hold equal values of one type.
    friend bool operator==(const TimerId& a, const TimerId& b) {
        if (a.hasObject_ || b.hasObject_)
            return a.hasObject_ == b.hasObject_ && a.objectId_ == b.objectId_;
        if (a.value_ == b.value_)
            return true;
        if (!a.value_ || !b.value_)
            return false;
        return a.value_->Equals(*b.value_);
    }

private:
    std::shared_ptr<const detail::TimerIdHolder> value_;
    std::int64_t objectId_ = 0;
    bool hasObject_ = false;
};

}  // namespace Utility
