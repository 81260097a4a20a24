// Non-owning reference to a scene object or component that tests as absent once its target
// has been destroyed (a pending destroy counts as destroyed, as the game expects).
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}           // NOLINT(google-explicit-constructor)
    Handle(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor)
        if (target)
            token_ = target->Liveness();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : ptr_(other.Raw()), token_(other.Token()) {}  // NOLINT

    /// The target, or null when it is gone or going.
    T* Get() const {
        if (!ptr_ || token_.expired())
            return nullptr;
        return ptr_->IsDestroyPending() ? nullptr : ptr_;
    }
    /// The target while its memory lives, even when a destroy is pending; null once freed.
    T* GetEvenIfDestroying() const { return token_.expired() ? nullptr : ptr_; }
    /// The target; reaching through a handle whose target is gone or going is a bug
    /// (asserted), so test the handle first where the target may have gone.
    T* operator->() const {
        T* target = Get();
        BRELKA_ASSERT(target, "dereferencing an absent handle");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    /// Identity comparison: two handles to the same target are equal even after it is gone,
    /// and a handle to a destroyed object never equals one to a new object that reuses its
    /// memory (the liveness tokens differ).
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.ptr_ == b.ptr_ && !a.token_.owner_before(b.token_) && !b.token_.owner_before(a.token_);
    }
    /// Whether the handle names this live object (a gone target equals no pointer but null).
    friend bool operator==(const Handle& a, const T* b) { return a.ptr_ == b && (!b || !a.token_.expired()); }

    T* Raw() const { return ptr_; }
    const std::weak_ptr<const int>& Token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> token_;
};

template <class T>
Handle<T> MakeHandle(T* p) {
    return Handle<T>(p);
}

}  // namespace platform
