// A count of the destructions begun so far in the process (scene objects and components marked
// for destruction, or destroyed at once), for caches that must notice when something they saw
// alive may have gone: while the count is unchanged, everything seen alive since still is.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

namespace detail {
inline std::atomic<std::uint64_t> g_destroyMarks{0};
}  // namespace detail

/// Changes whenever an object's destruction begins; never goes back to an earlier value.
inline std::uint64_t DestroyMarks() {
    return detail::g_destroyMarks.load(std::memory_order_relaxed);
}

/// Called by the world each time it marks objects for destruction.
inline void NoteDestroyMark() {
    detail::g_destroyMarks.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
