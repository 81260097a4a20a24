// The engine's one callback type. Callbacks that can be removed again need equality: two
// delegates are equal when they call the same member function on the same object, or the
// same free function; a delegate made from a lambda is equal only to itself and its copies.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
/// Identity of a callable, compared for equality only.
struct DelegateKey {
    const void* target = nullptr;
    unsigned char method[sizeof(void(DelegateKey::*)()) * 2] = {};
    std::uint64_t lambdaId = 0;
    bool operator==(const DelegateKey& o) const {
        return target == o.target && lambdaId == o.lambdaId &&
               std::memcmp(method, o.method, sizeof method) == 0;
    }
};
std::uint64_t NextLambdaId();
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    /// From a free function: equal to every delegate of the same function.
    Delegate(R (*fn)(Args...)) : fn_(fn) {  // NOLINT(google-explicit-constructor)
        key_.target = reinterpret_cast<const void*>(fn);
    }

    /// From any other callable (lambda, functor): equal only to itself and its copies.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_convertible_v<F, R (*)(Args...)> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& f) : fn_(std::forward<F>(f)) {  // NOLINT(google-explicit-constructor)
        key_.lambdaId = detail::NextLambdaId();
    }
    /// Captureless lambdas convert to function pointers; they still get their own identity.
    template <class F,
              class = std::enable_if_t<
                  !std::is_same_v<std::decay_t<F>, Delegate> && std::is_convertible_v<F, R (*)(Args...)> &&
                  !std::is_pointer_v<std::decay_t<F>> && !std::is_function_v<std::remove_reference_t<F>>>,
              class = void>
    Delegate(F&& f) : fn_(std::forward<F>(f)) {  // NOLINT(google-explicit-constructor)
        key_.lambdaId = detail::NextLambdaId();
    }

    /// Bound to a member function of an object: equal when object and member match.
    /// Makes no heap allocation: the object and member are kept in the delegate itself.
    template <class T, class M>
    static Delegate Bind(T* obj, M method) {
        static_assert(sizeof(M) <= sizeof(detail::DelegateKey::method), "member pointer too large");
        static_assert(std::is_trivially_copyable_v<M>);
        Delegate d;
        d.key_.target = obj;
        std::memcpy(d.key_.method, &method, sizeof(M));
        d.bound_ = &CallBound<T, M>;
        return d;
    }

    /// The object a member delegate is bound to, else null.
    const void* Target() const { return key_.lambdaId == 0 && hasMethod() ? key_.target : nullptr; }

    R operator()(Args... args) const {
        if (bound_)
            return bound_(key_, std::forward<Args>(args)...);
        return fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return bound_ || fn_; }
    bool operator==(const Delegate& o) const {
        return static_cast<bool>(*this) == static_cast<bool>(o) && key_ == o.key_;
    }

private:
    bool hasMethod() const {
        for (unsigned char c : key_.method)
            if (c)
                return true;
        return false;
    }
    template <class T, class M>
    static R CallBound(const detail::DelegateKey& key, Args... args) {
        M method;
        std::memcpy(&method, key.method, sizeof(M));
        T* obj = static_cast<T*>(const_cast<void*>(key.target));
        return (obj->*method)(std::forward<Args>(args)...);
    }

    std::function<R(Args...)> fn_;
    R (*bound_)(const detail::DelegateKey&, Args...) = nullptr;  // set for member delegates
    detail::DelegateKey key_;
};

/// Ordered list of delegates; Remove takes out the last equal one, as multicast delegates do.
/// The list is shared copy-on-write: Invoke walks the list as it was when the call began, and
/// a handler that adds or removes handlers meanwhile makes a new list instead of copying on
/// every call.
template <class Signature>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
public:
    using Handler = Delegate<void(Args...)>;
    void Add(Handler h) {
        if (h)
            Mutable().push_back(std::move(h));
    }
    /// Removes the last handler equal to h; returns whether one was found.
    bool Remove(const Handler& h) {
        if (!list_)
            return false;
        auto it = std::find(list_->rbegin(), list_->rend(), h);
        if (it == list_->rend())
            return false;
        std::size_t index = static_cast<std::size_t>(std::distance(it, list_->rend()) - 1);
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    /// Removes every handler. The list's storage is kept for the next Add unless an Invoke is
    /// walking it.
    void Clear() {
        if (list_ && list_.use_count() == 1)
            list_->clear();
        else
            list_.reset();
    }
    bool Empty() const { return !list_ || list_->empty(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Contains(const Handler& h) const {
        return list_ && std::find(list_->begin(), list_->end(), h) != list_->end();
    }
    void Invoke(Args... args) const {
        if (!list_)
            return;
        std::shared_ptr<const std::vector<Handler>> snapshot = list_;
        for (const auto& h : *snapshot)
            h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    /// As Invoke, but a handler that throws is handed to onError and the others still run.
    template <class OnError>
    void InvokeEach(OnError&& onError, Args... args) const {
        if (!list_)
            return;
        std::shared_ptr<const std::vector<Handler>> snapshot = list_;
        for (const auto& h : *snapshot) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                onError(e.what());
            } catch (...) {
                onError("unknown error");
            }
        }
    }

private:
    std::vector<Handler>& Mutable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Handler>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Handler>>(*list_);  // someone is walking the old one
        return *list_;
    }
    std::shared_ptr<std::vector<Handler>> list_;
};

}  // namespace platform
