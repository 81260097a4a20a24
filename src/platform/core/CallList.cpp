#include "platform/core/CallList.h"

namespace platform {

void CallList::Place(std::vector<Component*>& list, std::uint8_t where, std::size_t from) {
    for (std::size_t k = from; k < list.size(); ++k)
        if (Component* p = list[k]) {
            Component* c = Untagged(p);
            c->callSlot_[which_] = static_cast<std::uint32_t>(k);
            if (p == c)
                c->callWhere_[which_] = where;
        }
}

bool CallList::Vacate(Component* p) {
    if (Called(p))
        return false;
    if (p)
        Untagged(p)->callWhere_[which_] = kNowhere;
    return true;
}

void CallList::Join(Component* c) {
    const std::uint8_t where = c->callWhere_[which_];
    if (where == kResting) {
        // Back in its own place: in creation order already, and in a pass it is reached only
        // when it comes after the one being called, as any joiner is.
        c->callWhere_[which_] = kInItems;
        items_[c->callSlot_[which_]] = c;
        ++members_;
        --itemHoles_;
        return;
    }
    if (where != kNowhere)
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
    if (calling_ && c->indexSerial_ <= calling_->indexSerial_)
        ++joinCursor_;  // behind the one being called: its turn in this pass is over
}

void CallList::Leave(Component* c) {
    const std::uint8_t where = c->callWhere_[which_];
    if (where == kInItems) {
        c->callWhere_[which_] = kResting;
        items_[c->callSlot_[which_]] = Resting(c);
        --members_;
        ++itemHoles_;
        return;
    }
    if (where == kInJoined)
        Drop(c);
}

void CallList::Drop(Component* c) {
    const std::uint8_t where = c->callWhere_[which_];
    if (where == kNowhere)
        return;
    const std::size_t slot = c->callSlot_[which_];
    c->callWhere_[which_] = kNowhere;
    if (where == kResting) {
        items_[slot] = nullptr;  // already counted as a hole
        return;
    }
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
            lastItem = Untagged(*it);
        if (joined_.empty()) {
            // every one of them left again
        } else if (!lastItem || EarlierCreated(lastItem, joined_.front())) {
            // All of them came after every member (new components, mostly): they extend the list.
            const std::size_t from = items_.size();
            items_.insert(items_.end(), joined_.begin(), joined_.end());
            Place(items_, kInItems, from);
        } else {
            // Resting places are merged too: their owners may come back before the next
            // closing of holes.
            scratch_.clear();
            std::size_t resting = 0;
            auto a = items_.begin();
            auto b = joined_.begin();
            while (a != items_.end() || b != joined_.end()) {
                if (a != items_.end() && !*a) {
                    ++a;
                } else if (b == joined_.end() || (a != items_.end() && EarlierCreated(Untagged(*a), *b))) {
                    resting += Called(*a) ? 0 : 1;
                    scratch_.push_back(*a++);
                } else {
                    scratch_.push_back(*b++);
                }
            }
            items_.swap(scratch_);
            scratch_.clear();
            itemHoles_ = resting;
            Place(items_, kInItems, 0);
        }
        joined_.clear();
    }
    // Holes are closed once they are three quarters of the list: a pass then walks at most four
    // places per member, and pooled objects that come back soon find their places kept.
    if (itemHoles_ > 0 && itemHoles_ * 4 >= items_.size() * 3) {
        auto first = std::find_if(items_.begin(), items_.end(), [](Component* c) { return !Called(c); });
        const std::size_t from = static_cast<std::size_t>(first - items_.begin());
        items_.erase(std::remove_if(first, items_.end(), [this](Component* c) { return Vacate(c); }),
                     items_.end());
        itemHoles_ = 0;
        Place(items_, kInItems, from);
    }
}

}  // namespace platform
