// A read-only view of one of a pool's lists: it reads the live list each time, so a view kept
// across Get and Recycle shows the list as it is now, and reading it allocates nothing.
#pragma once

#include <cstddef>
#include <span>

#include "foundation/PoolList.h"

namespace Utility {

template <class T>
class PoolListView {
public:
    explicit PoolListView(const PoolList<T>& list) : list_(&list) {}

    using const_iterator = typename PoolList<T>::const_iterator;
    const_iterator begin() const { return list_->begin(); }
    const_iterator end() const { return list_->end(); }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    /// The entry at index (0 <= index < size()).
    const T& operator[](std::size_t index) const { return (*list_)[index]; }
    /// The list as it is at this moment; stale once the pool changes.
    operator std::span<const T>() const { return *list_; }  // NOLINT(google-explicit-constructor)

private:
    const PoolList<T>* list_;
};

}  // namespace Utility
