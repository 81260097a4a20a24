#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <mutex>
#include <new>

namespace platform {

namespace {

// Blocks up to this size are recycled (tree nodes, proxies, algorithms, shapes); larger ones
// are the arrays, which grow rarely and go back to the heap.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kMaxPooled = kGranule * kClasses;

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kGranule, "operator new must give 16-byte blocks");

// Sits just before the block Bullet sees. sizeClass 0: not pooled, raw is what to delete.
struct alignas(kGranule) Header {
    void* raw;
    std::uint32_t sizeClass;
};
static_assert(sizeof(Header) == kGranule);

struct FreeBlock {
    FreeBlock* next;
};

// Plain globals without destructors: Bullet objects destroyed during static teardown still
// find the lists, and the kept blocks stay reachable for leak checkers.
constinit std::mutex g_lock;
constinit FreeBlock* g_free[kClasses + 1] = {};
constinit std::size_t g_freeCount = 0;
constinit bool g_installed = false;

void* AllocateAligned(size_t size, int alignment) {
    return BulletMemory::Allocate(size, alignment);
}
void FreeAligned(void* block) {
    BulletMemory::Free(block);
}

}  // namespace

void BulletMemory::Install() {
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    if (g_installed)
        return;
    btAlignedAllocSetCustomAligned(AllocateAligned, FreeAligned);
    g_installed = true;
}

bool BulletMemory::Installed() {
    return g_installed;
}

void* BulletMemory::Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
    if (align <= kGranule && size <= kMaxPooled) {
        const std::size_t cls = size == 0 ? 1 : (size + kGranule - 1) / kGranule;
        void* raw = nullptr;
        {
            std::lock_guard lock(g_lock);
            if (FreeBlock* b = g_free[cls]) {
                g_free[cls] = b->next;
                --g_freeCount;
                raw = b;
            }
        }
        if (!raw)
            raw = ::operator new(sizeof(Header) + cls * kGranule);
        auto* h = static_cast<Header*>(raw);
        h->raw = raw;
        h->sizeClass = static_cast<std::uint32_t>(cls);
        return h + 1;
    }
    // Over-aligned or large: room for the header and for moving the block up to its alignment.
    const std::size_t pad = align > kGranule ? align : kGranule;
    void* raw = ::operator new(size + pad + sizeof(Header));
    auto start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header);
    start = (start + pad - 1) & ~(static_cast<std::uintptr_t>(pad) - 1);
    auto* h = reinterpret_cast<Header*>(start) - 1;
    h->raw = raw;
    h->sizeClass = 0;
    return reinterpret_cast<void*>(start);
}

void BulletMemory::Free(void* block) {
    if (!block)
        return;
    Header* h = static_cast<Header*>(block) - 1;
    void* raw = h->raw;
    const std::uint32_t cls = h->sizeClass;
    if (cls == 0) {
        ::operator delete(raw);
        return;
    }
    auto* b = static_cast<FreeBlock*>(raw);
    std::lock_guard lock(g_lock);
    b->next = g_free[cls];
    g_free[cls] = b;
    ++g_freeCount;
}

std::size_t BulletMemory::FreeBlocks() {
    std::lock_guard lock(g_lock);
    return g_freeCount;
}

}  // namespace platform
