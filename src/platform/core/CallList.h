// The components one per-frame call (FixedUpdate, Update or LateUpdate) goes to, in creation
// order. A component is in the list while it may need the call (started, enabled, on an active
// object, and its type overrides the call), so a pass costs what its callees cost, however many
// idle or pooled components the world holds.
//
// Joins between passes are appended and put in order when the next pass begins; joins during a
// pass go in order at once, so a component enabled by an earlier one in the same pass is still
// called in it when it comes later in creation order (and not when it comes earlier). Leaving
// leaves a hole, closed when the next pass begins.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class CallList {
public:
    /// which: the call this list is for, and the component's slot for it (Component::Call).
    explicit CallList(Component::Call which) : which_(static_cast<std::uint8_t>(which)) {}
    CallList(const CallList&) = delete;
    CallList& operator=(const CallList&) = delete;

    /// Adds c if it is not in the list (no effect when it is).
    void Join(Component* c);
    /// Takes c out if it is in the list (no effect when it is not).
    void Leave(Component* c);
    bool Contains(const Component* c) const { return c->callWhere_[which_] != kNowhere; }
    /// Components in the list (diagnostics and tests).
    std::size_t size() const { return members_; }

    /// Calls call(c) for every member in creation order, members that join during the pass
    /// included when they come after the one being called. call may join, leave, create and
    /// destroy components; it must not start another pass of this list.
    template <class Call>
    void Run(Call&& call) {
        Settle();
        running_ = true;
        joinCursor_ = 0;
        lastSerial_ = 0;
        std::size_t i = 0;
        for (;;) {
            while (i < items_.size() && !items_[i])
                ++i;
            Component* next = i < items_.size() ? items_[i] : nullptr;
            bool fromJoined = false;
            if (!joined_.empty()) {
                while (joinCursor_ < joined_.size() && !joined_[joinCursor_])
                    ++joinCursor_;
                if (joinCursor_ < joined_.size() &&
                    (!next || joined_[joinCursor_]->indexSerial_ < next->indexSerial_)) {
                    next = joined_[joinCursor_];
                    fromJoined = true;
                }
            }
            if (!next)
                break;
            if (fromJoined)
                ++joinCursor_;
            else
                ++i;
            lastSerial_ = next->indexSerial_;
            call(next);
        }
        running_ = false;
    }

private:
    static constexpr std::uint8_t kNowhere = 0;
    static constexpr std::uint8_t kInItems = 1;
    static constexpr std::uint8_t kInJoined = 2;

    static bool EarlierCreated(const Component* a, const Component* b) {
        return a->indexSerial_ < b->indexSerial_;
    }
    /// Folds the joined into the ordered list and closes holes, before a pass.
    void Settle();
    void Place(std::vector<Component*>& list, std::uint8_t where, std::size_t from);

    std::uint8_t which_;
    std::vector<Component*> items_;   // creation order; null where one left
    std::vector<Component*> joined_;  // joined since the last pass began; ordered while one runs
    std::vector<Component*> scratch_;
    std::size_t members_ = 0;
    std::size_t itemHoles_ = 0;
    bool running_ = false;
    std::size_t joinCursor_ = 0;         // first joined one after the component being called
    unsigned long long lastSerial_ = 0;  // creation serial of the component being called
};

}  // namespace platform
