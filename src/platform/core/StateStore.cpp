#include "platform/core/StateStore.h"

namespace platform {

void StateStore::Clear() {
    for (;;) {
        std::unique_ptr<Entry> dying;
        {
            std::lock_guard lock(sharedLock_);
            auto last = [](Table& t) {
                return t.order.empty() ? nullptr : t.values.at(t.order.back()).get();
            };
            const Entry* lastMain = last(main_);
            const Entry* lastShared = last(shared_);
            if (!lastMain && !lastShared)
                return;
            Table& from =
                !lastShared || (lastMain && lastMain->serial > lastShared->serial) ? main_ : shared_;
            auto it = from.values.find(from.order.back());
            from.order.pop_back();
            dying = std::move(it->second);
            from.values.erase(it);
        }
        // Destroyed outside the table and the lock: its destructor may use other values.
        dying.reset();
    }
}

}  // namespace platform
