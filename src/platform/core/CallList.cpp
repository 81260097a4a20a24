#include "platform/core/CallList.h"

namespace platform {

void CallList::Place(std::vector<Component*>& list, std::uint8_t where, std::size_t from) {
    for (std::size_t k = from; k < list.size(); ++k)
        if (Component* c = list[k]) {
            c->callSlot_[which_] = static_cast<std::uint32_t>(k);
            c->callWhere_[which_] = where;
        }
}

void CallList::Join(Component* c) {
    if (c->callWhere_[which_] != kNowhere)
        return;
    ++members_;
    if (!running_) {
        c->callWhere_[which_] = kInJoined;
        c->callSlot_[which_] = static_cast<std::uint32_t>(joined_.size());
        joined_.push_back(c);
        return;
    }
    // In a pass the joined stay in creation order, without holes, so the pass can take them in
    // turn with the ordered list.
    auto at = std::upper_bound(joined_.begin(), joined_.end(), c, EarlierCreated);
    const std::size_t pos = static_cast<std::size_t>(at - joined_.begin());
    joined_.insert(at, c);
    Place(joined_, kInJoined, pos);
    if (c->indexSerial_ <= lastSerial_)
        ++joinCursor_;  // behind the one being called: its turn in this pass is over
}

void CallList::Leave(Component* c) {
    const std::uint8_t where = c->callWhere_[which_];
    if (where == kNowhere)
        return;
    const std::size_t slot = c->callSlot_[which_];
    c->callWhere_[which_] = kNowhere;
    --members_;
    if (where == kInItems) {
        items_[slot] = nullptr;
        ++itemHoles_;
    } else if (running_) {
        joined_.erase(joined_.begin() + static_cast<std::ptrdiff_t>(slot));
        Place(joined_, kInJoined, slot);
        if (slot < joinCursor_)
            --joinCursor_;
    } else {
        joined_[slot] = nullptr;
    }
}

void CallList::Settle() {
    if (!joined_.empty()) {
        std::erase(joined_, nullptr);
        std::sort(joined_.begin(), joined_.end(), EarlierCreated);
        const Component* lastItem = nullptr;
        for (auto it = items_.rbegin(); it != items_.rend() && !lastItem; ++it)
            lastItem = *it;
        if (joined_.empty()) {
            // every one of them left again
        } else if (!lastItem || EarlierCreated(lastItem, joined_.front())) {
            // All of them came after every member (new components, mostly): they extend the list.
            const std::size_t from = items_.size();
            items_.insert(items_.end(), joined_.begin(), joined_.end());
            Place(items_, kInItems, from);
        } else {
            scratch_.clear();
            auto a = items_.begin();
            auto b = joined_.begin();
            while (a != items_.end() || b != joined_.end()) {
                if (a != items_.end() && !*a)
                    ++a;
                else if (b == joined_.end() || (a != items_.end() && EarlierCreated(*a, *b)))
                    scratch_.push_back(*a++);
                else
                    scratch_.push_back(*b++);
            }
            items_.swap(scratch_);
            scratch_.clear();
            itemHoles_ = 0;
            Place(items_, kInItems, 0);
        }
        joined_.clear();
    }
    // Holes are closed once they are a quarter of the list, so a steady trickle of leavers
    // costs a constant share per leaver instead of a whole walk per frame.
    if (itemHoles_ > 0 && itemHoles_ * 4 >= items_.size()) {
        auto first = std::find(items_.begin(), items_.end(), nullptr);
        const std::size_t from = static_cast<std::size_t>(first - items_.begin());
        items_.erase(std::remove(first, items_.end(), nullptr), items_.end());
        itemHoles_ = 0;
        Place(items_, kInItems, from);
    }
}

}  // namespace platform
