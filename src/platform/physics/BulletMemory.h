// Bullet's heap, kept warm: every block Bullet frees is kept on a free list of its size and
// handed out again, so that the broadphase's node churn (bodies moving between its trees,
// proxies made and dropped) allocates nothing once a level has run for a while. Fresh blocks
// come from operator new, so an allocation counter on it sees every one.
#pragma once

#include <cstddef>

namespace platform {

class BulletMemory {
public:
    /// Routes Bullet's allocations through the free lists. Runs once, before main, from the
    /// physics library's own initialisation: switching later would hand Bullet's blocks from
    /// the old allocator to the new one's free. Not installed in address-sanitizer builds, so
    /// that a use of a freed Bullet block is still caught.
    static void Install();
    /// Whether Install routed Bullet through the free lists.
    static bool Installed();

    /// Bullet's aligned allocation and release (exposed for tests). alignment is a power of two.
    static void* Allocate(std::size_t size, int alignment);
    static void Free(void* block);
    /// Blocks kept on the free lists now.
    static std::size_t FreeBlocks();
};

}  // namespace platform
