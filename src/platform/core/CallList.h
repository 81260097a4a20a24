// The components one per-frame call (FixedUpdate, Update or LateUpdate) goes to, in creation
// order. A component is in the list while it may need the call (started, enabled, on an active
// object, and its type overrides the call), so a pass costs what its callees cost, however many
// idle or pooled components the world holds.
//
// Joins between passes are appended and put in order when the next pass begins; joins during a
// pass go in order at once, so a component enabled by an earlier one in the same pass is still
// called in it when it comes later in creation order (and not when it comes earlier). A
// component that leaves keeps its place, resting, and takes it up again when it rejoins (pooled
// objects leave and come back all the time, and a rejoiner would otherwise be merged back in
// order); one that goes for good leaves a hole. Resting places and holes are closed once they
// are three quarters of the list, when a pass begins.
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
    /// Takes c out if it is in the list (no effect when it is not); it may join again.
    void Leave(Component* c);
    /// Takes c out for good: it is about to be freed, or never needs the call again.
    void Drop(Component* c);
    bool Contains(const Component* c) const {
        return c->callWhere_[which_] == kInItems || c->callWhere_[which_] == kInJoined;
    }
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
        calling_ = nullptr;
        std::size_t i = 0;
        for (;;) {
            while (i < items_.size() && !Called(items_[i]))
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
            if (fromJoined) {
                ++joinCursor_;
            } else {
                ++i;
                // Each callee waits on its own memory first; asking for later ones' ahead lets
                // those waits overlap with this call.
                if (i + kLookAhead < items_.size())
                    __builtin_prefetch(items_[i + kLookAhead]);
            }
            calling_ = next;
            call(next);
        }
        running_ = false;
        calling_ = nullptr;
    }

private:
    static constexpr std::uint8_t kNowhere = 0;
    static constexpr std::uint8_t kInItems = 1;
    static constexpr std::uint8_t kInJoined = 2;
    static constexpr std::uint8_t kResting = 3;  // left, its place in items_ kept
    static constexpr std::size_t kLookAhead = 4;

    // A resting place holds its component's address with the low bit set, so a pass skips it
    // without touching the component.
    static Component* Resting(Component* c) {
        return reinterpret_cast<Component*>(reinterpret_cast<std::uintptr_t>(c) | 1u);
    }
    static Component* Untagged(Component* p) {
        return reinterpret_cast<Component*>(reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{1});
    }
    static bool Called(const Component* p) { return p && (reinterpret_cast<std::uintptr_t>(p) & 1u) == 0; }
    /// Whether a place of items_ holds no member: a hole, or a resting one, whose place is then
    /// forgotten (items_ is being rebuilt without it).
    bool Vacate(Component* p);

    static bool EarlierCreated(const Component* a, const Component* b) {
        return a->indexSerial_ < b->indexSerial_;
    }
    /// Folds the joined into the ordered list and closes holes, before a pass.
    void Settle();
    void Place(std::vector<Component*>& list, std::uint8_t where, std::size_t from);

    std::uint8_t which_;
    std::vector<Component*> items_;   // creation order; null where one went for good
    std::vector<Component*> joined_;  // joined since the last pass began; ordered while one runs
    std::vector<Component*> scratch_;
    std::size_t members_ = 0;
    std::size_t itemHoles_ = 0;  // nulls and resting places in items_
    bool running_ = false;
    std::size_t joinCursor_ = 0;  // first joined one after the component being called
    // The component being called. Its creation serial is read only by a join in the pass: it
    // lies on another cache line than the one a pass loads anyway, and joins are rare.
    const Component* calling_ = nullptr;
};

}  // namespace platform
