// An object pool: objects in use in an active list, idle ones in a sleep list. Get reuses the
// oldest idle object (or makes one with CreateFunc); Recycle puts one to sleep. The pool
// knows nothing of scene objects: callers activate, deactivate and place them.
//
// T is a plain reference type (a pointer or a Handle). The pool holds plain references and
// does not notice when a listed object is destroyed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "foundation/IPool.h"
#include "foundation/PoolError.h"
#include "foundation/PoolList.h"
#include "foundation/PoolListView.h"
#include "platform/core/Delegate.h"

namespace Utility {

template <class T>
class Pool final : public IPool {
public:
    using CreateFunction = platform::Delegate<T()>;
    using ObjectCallback = platform::Delegate<void(T)>;
    using Notification = platform::Delegate<void()>;

    /// An empty pool that makes new objects with createFunc.
    Pool(std::string poolName, CreateFunction createFunc)
        : CreateFunc(std::move(createFunc)), poolName_(std::move(poolName)) {}

    /// The pool's name.
    const std::string& PoolName() const override { return poolName_; }
    /// Renames the pool (the registry keeps its key).
    void SetPoolName(std::string name) override { poolName_ = std::move(name); }

    /// Makes an object when none is idle; public and replaceable.
    CreateFunction CreateFunc;
    /// Pool-wide notifications, after the per-call callbacks.
    Notification OnGet;
    Notification OnRecycle;
    Notification OnClear;

    /// Objects handed out, idle objects, and both.
    int ActiveCount() const { return static_cast<int>(activeList.size()); }
    int SleepCount() const { return static_cast<int>(sleepList.size()); }
    int AllCount() const { return ActiveCount() + SleepCount(); }
    /// Read-only views of the live lists, in list order, for as long as the pool lives.
    PoolListView<T> ActiveList() const { return PoolListView<T>(activeList); }
    PoolListView<T> SleepList() const { return PoolListView<T>(sleepList); }

    /// Hands out the oldest idle object, or a new one from CreateFunc. Raises PoolError when a new
    /// one is needed and there is no creation function.
    T Get(const ObjectCallback& onGet = {}) {
        T obj{};
        if (!sleepList.empty() && IsPresent(sleepList.front())) {
            obj = sleepList.Take(0);
        } else if (CreateFunc) {
            obj = CreateFunc();
        } else {
            throw PoolError("The object pool " + poolName_ + " has no function to create a new object");
        }
        activeList.PushBack(obj);
        if (onGet)
            onGet(obj);
        if (OnGet)
            OnGet();
        return obj;
    }

    /// Lists an object made elsewhere in the active or the sleep list; false for none or when
    /// that list already holds it. The other list is not looked at.
    bool Add(T obj, bool active) {
        if (!IsPresent(obj))
            return false;
        auto& list = active ? activeList : sleepList;
        if (list.Find(obj) != list.size())
            return false;
        list.PushBack(obj);
        return true;
    }

    /// Moves an active object to the end of the sleep list; false when it is not active.
    bool Recycle(T obj, const ObjectCallback& onRecycle = {}) {
        const std::size_t at = activeList.Find(obj);
        if (at == activeList.size())
            return false;
        sleepList.PushBack(activeList.Take(at));
        if (onRecycle)
            onRecycle(obj);
        if (OnRecycle)
            OnRecycle();
        return true;
    }

    /// Recycles every active object, last first.
    void RecycleAll(const ObjectCallback& onRecycle = {}) {
        for (int i = ActiveCount() - 1; i >= 0; --i) {
            if (i >= ActiveCount())
                continue;  // a callback may have recycled others
            Recycle(activeList[static_cast<std::size_t>(i)], onRecycle);
        }
    }

    /// Forgets one object (sleep list first, then active); nothing is called when neither has it.
    void Clear(T obj, const ObjectCallback& onClear = {}) {
        if (std::size_t at = sleepList.Find(obj); at != sleepList.size()) {
            sleepList.Take(at);
        } else if (std::size_t at = activeList.Find(obj); at != activeList.size()) {
            activeList.Take(at);
        } else {
            return;
        }
        if (onClear)
            onClear(obj);
        if (OnClear)
            OnClear();
    }

    /// Forgets every object: the sleep list from last to first, then the active list likewise.
    void ClearAll(const ObjectCallback& onClear) {
        for (int i = SleepCount() - 1; i >= 0; --i)
            if (i < SleepCount())
                Clear(sleepList[static_cast<std::size_t>(i)], onClear);
        for (int i = ActiveCount() - 1; i >= 0; --i)
            if (i < ActiveCount())
                Clear(activeList[static_cast<std::size_t>(i)], onClear);
    }
    /// Forgets every object without a per-object callback.
    void ClearAll() override { ClearAll(ObjectCallback{}); }

private:
    static bool IsPresent(const T& obj) {
        if constexpr (requires { obj == nullptr; })
            return !(obj == nullptr);
        else
            return true;
    }

    std::string poolName_;
    PoolList<T> activeList;
    PoolList<T> sleepList;
};

}  // namespace Utility
