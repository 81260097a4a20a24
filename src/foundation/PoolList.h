// One of a pool's lists: an ordered run of entries in one block, with room kept at both ends.
// Pools take from the front and remove from anywhere, oldest entries most often (bullets land
// and enemies die roughly in the order they went out), so a removal shifts whichever side of
// the entry is shorter, and taking the first entry shifts nothing. The entries stay in one
// piece, in order, so the list reads as a plain array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace Utility {

template <class T>
class PoolList {
public:
    using const_iterator = const T*;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const_iterator begin() const { return slots_.data() + head_; }
    const_iterator end() const { return begin() + count_; }
    /// The entry at index (0 <= index < size()).
    const T& operator[](std::size_t index) const { return slots_[head_ + index]; }
    const T& front() const { return slots_[head_]; }
    operator std::span<const T>() const { return {begin(), count_}; }  // NOLINT(google-explicit-constructor)

    /// Slots held, entries and room together (tests watch that a steady list stops growing).
    std::size_t Capacity() const { return slots_.size(); }
    /// Index of the first entry equal to obj, or size() when there is none.
    std::size_t Find(const T& obj) const {
        return static_cast<std::size_t>(std::find(begin(), end(), obj) - begin());
    }

    void PushBack(T obj) {
        if (head_ + count_ == slots_.size())
            MakeRoomAtEnd();
        slots_[head_ + count_] = std::move(obj);
        ++count_;
    }

    /// Takes out the entry at index (< size()) and returns it; the others keep their order.
    T Take(std::size_t index) {
        T taken = std::move(slots_[head_ + index]);
        auto first = slots_.begin() + static_cast<std::ptrdiff_t>(head_);
        auto at = first + static_cast<std::ptrdiff_t>(index);
        if (index < count_ / 2) {
            std::move_backward(first, at, at + 1);
            *first = T{};
            ++head_;
        } else {
            auto last = first + static_cast<std::ptrdiff_t>(count_);
            std::move(at + 1, last, at);
            *(last - 1) = T{};
        }
        --count_;
        if (count_ == 0)
            head_ = 0;
        return taken;
    }

private:
    // The end is reached: slide the entries back to the start when the room freed at the front
    // is worth the copy (a quarter of the entries, so each slide is paid for by the takes that
    // made the room), else double the block. A list at its steady size thus stops allocating.
    void MakeRoomAtEnd() {
        if (head_ > 0 && head_ * 4 >= count_) {
            auto first = slots_.begin() + static_cast<std::ptrdiff_t>(head_);
            auto last = first + static_cast<std::ptrdiff_t>(count_);
            std::move(first, last, slots_.begin());
            std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(count_), last, T{});
            head_ = 0;
            return;
        }
        std::vector<T> bigger(std::max<std::size_t>(8, slots_.size() * 2));
        std::move(begin(), end(), bigger.begin());
        slots_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;  // entries at [head_, head_ + count_); the other slots hold T{}
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace Utility
