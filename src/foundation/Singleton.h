// One shared instance of a plain manager class, made on first use with its parameterless
// constructor. The instance belongs to the current World, so every test starts clean.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/core/World.h"

namespace BK {

template <class T>
class Singleton {
public:
    /// The one T; constructed once even when several threads ask at the same moment.
    static T& Instance() {
        Slot& slot = platform::World::Current().SharedState<Slot>();
        if (T* p = slot._instance.load(std::memory_order_acquire))
            return *p;
        std::lock_guard guard(slot._lock);
        if (!slot._instance.load(std::memory_order_relaxed)) {
            slot.owned = std::make_unique<T>();
            slot._instance.store(slot.owned.get(), std::memory_order_release);
        }
        return *slot._instance.load(std::memory_order_relaxed);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    struct Slot {
        std::atomic<T*> _instance{nullptr};
        std::mutex _lock;
        std::unique_ptr<T> owned;
    };
};

}  // namespace BK
