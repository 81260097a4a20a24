// The game's results may not hang on where the heap puts its objects. This program replaces
// operator new with one whose reuse of freed blocks the test chooses: either a freed block is
// never handed out again, or the last block freed of a size is the next one of that size handed
// out (as allocators often do). Under the second, a new level's objects land exactly where the
// last level's objects of the same kind lived, so anything that tells objects apart by address
// takes the new ones for the old.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "app/game/GameRun.h"
#include "support/WorldTest.h"

namespace {

enum class Reuse { Plain, LastFreedFirst, Never };

constinit std::atomic<Reuse> g_reuse{Reuse::Plain};
constinit std::mutex g_lock;

// Sits before every block operator new hands out, keeping the block's size for its release.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    std::size_t size;
    Header* next;  // on a free list
};

// One last-in-first-out list per exact size below this; larger blocks go back to malloc.
constexpr std::size_t kListedSizes = 1 << 14;
constinit Header* g_free[kListedSizes] = {};
// Blocks freed while no block may be reused.
constinit Header* g_kept = nullptr;

void* Allocate(std::size_t size) {
    if (g_reuse.load(std::memory_order_relaxed) == Reuse::LastFreedFirst && size < kListedSizes) {
        std::lock_guard lock(g_lock);
        if (Header* h = g_free[size]) {
            g_free[size] = h->next;
            return h + 1;
        }
    }
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h)
        throw std::bad_alloc();
    h->size = size;
    return h + 1;
}

void Release(void* block) noexcept {
    if (!block)
        return;
    Header* h = static_cast<Header*>(block) - 1;
    switch (g_reuse.load(std::memory_order_relaxed)) {
        case Reuse::Plain:
            std::free(h);
            return;
        case Reuse::Never: {
            std::lock_guard lock(g_lock);
            h->next = g_kept;
            g_kept = h;
            return;
        }
        case Reuse::LastFreedFirst:
            if (h->size >= kListedSizes) {
                std::free(h);
                return;
            }
            std::lock_guard lock(g_lock);
            h->next = g_free[h->size];
            g_free[h->size] = h;
            return;
    }
}

// Back to plain allocation, with every block held back returned to malloc.
void ReusePlainly() {
    g_reuse = Reuse::Plain;
    std::lock_guard lock(g_lock);
    auto drain = [](Header*& list) {
        while (Header* h = list) {
            list = h->next;
            std::free(h);
        }
    };
    drain(g_kept);
    for (Header*& list : g_free)
        drain(list);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}

namespace brelka::test {
namespace {

std::string Play(Reuse reuse, const std::filesystem::path& data) {
    RunOptions o;
    o.seed = 1;
    o.dataDir = data;
    std::FILE* out = std::tmpfile();
    std::string text;
    {
        g_reuse = reuse;
        GameRun run(o);
        EXPECT_EQ(run.Run(out, out), GameRun::kOk);
    }
    ReusePlainly();
    std::rewind(out);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
        text.append(buf, n);
    std::fclose(out);
    return text;
}

// The bot plays the shipped levels one after another; each level's character, enemies and
// panels are made after the last level's are gone.
TEST(HeapLayoutTest, TheBotPlaysTheShippedLevelsAlikeWhereverTheirObjectsLand) {
    TempDir work;
    const std::string elsewhere = Play(Reuse::Never, work.path() / "never");
    ASSERT_NE(elsewhere.find("level 5 ("), std::string::npos) << elsewhere;
    EXPECT_EQ(Play(Reuse::LastFreedFirst, work.path() / "reused"), elsewhere);
}

}  // namespace
}  // namespace brelka::test
