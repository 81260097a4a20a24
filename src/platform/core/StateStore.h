// The system's class-wide state: one value per type, made on first use and destroyed in
// reverse order of creation (Clear, or with the store). Plain lookups are for the main thread
// and take no lock; the shared lookups are locked, for the few values other threads may ask
// for (the plain singletons). A type's plain and shared values are two different values.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class StateStore {
public:
    StateStore() = default;
    ~StateStore() { Clear(); }
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    /// The value of type T, value-initialised on first use. Main thread only.
    template <class T>
    T& Get() {
        return GetIn<T>(main_);
    }
    /// The value of type T if it has been made, else null. Main thread only.
    template <class T>
    T* TryGet() {
        auto it = main_.values.find(std::type_index(typeid(T)));
        return it == main_.values.end() ? nullptr : &static_cast<Holder<T>*>(it->second.get())->value;
    }
    /// The shared value of type T, made on first use; safe from any thread.
    template <class T>
    T& GetShared() {
        std::lock_guard lock(sharedLock_);
        return GetIn<T>(shared_);
    }

    /// Destroys every value, the most recently made first (a value's destructor may still use
    /// the ones made before it).
    void Clear();

private:
    struct Entry {
        virtual ~Entry() = default;
        unsigned long long serial = 0;
    };
    template <class T>
    struct Holder final : Entry {
        T value{};
    };
    struct Table {
        std::unordered_map<std::type_index, std::unique_ptr<Entry>> values;
        std::vector<std::type_index> order;  // creation order
    };

    template <class T>
    T& GetIn(Table& table) {
        auto it = table.values.find(std::type_index(typeid(T)));
        if (it != table.values.end())
            return static_cast<Holder<T>*>(it->second.get())->value;
        auto holder = std::make_unique<Holder<T>>();
        holder->serial = nextSerial_++;
        T& ref = holder->value;
        table.order.push_back(std::type_index(typeid(T)));
        table.values.emplace(std::type_index(typeid(T)), std::move(holder));
        return ref;
    }

    Table main_;
    Table shared_;
    std::recursive_mutex sharedLock_;  // a value's constructor may ask for another
    std::atomic<unsigned long long> nextSerial_{0};
};

}  // namespace platform
