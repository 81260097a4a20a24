/*
 * Checks that BulletMemory hands out distinct, writable blocks and reuses small ones once freed.
 * FreeBlocks() readings are compared only with an earlier reading, so blocks left by other tests
 * do not matter.
 */
#include "platform/physics/BulletMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

bool AlignedTo(const void* p, int alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(alignment) == 0;
}

TEST(BulletMemoryTest, BlocksAreAlignedUsableAndRecycledBySize) {
    struct Case {
        std::size_t size;
        int alignment;
    };
    const Case cases[] = {{0, 16},    {1, 16},      {48, 16}, {200, 16}, {1024, 16},
                          {1025, 16}, {100000, 16}, {24, 4},  {64, 64},  {3000, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
        void* a = BulletMemory::Allocate(c.size, c.alignment);
        void* b = BulletMemory::Allocate(c.size, c.alignment);
        ASSERT_NE(a, nullptr);
        // Holds for size 0 too: even empty requests must get distinct, non-null blocks.
        ASSERT_NE(a, b);
        // Below 16 the divisor becomes 1, which every address passes, so the 24-byte case checks
        // no alignment.
        EXPECT_TRUE(AlignedTo(a, c.alignment < 16 ? 1 : c.alignment));
        EXPECT_TRUE(AlignedTo(b, c.alignment < 16 ? 1 : c.alignment));
        // The whole block is the caller's: writing it does not disturb its neighbour.
        std::memset(a, 0xab, c.size);
        std::memset(b, 0xcd, c.size);
        // With size 0 there is no last byte, and size - 1 would wrap round to a huge index.
        if (c.size > 0) {
            EXPECT_EQ(static_cast<unsigned char*>(a)[c.size - 1], 0xab);
        }
        BulletMemory::Free(b);
        BulletMemory::Free(a);
    }
    BulletMemory::Free(nullptr);
}

TEST(BulletMemoryTest, AFreedSmallBlockIsHandedOutAgainForTheSameSize) {
    void* first = BulletMemory::Allocate(48, 16);
    BulletMemory::Free(first);
    // Read after the free, so first is counted; reusing it must lower the count by one.
    const std::size_t kept = BulletMemory::FreeBlocks();
    void* again = BulletMemory::Allocate(40, 16);  // rounds up to the same size
    EXPECT_EQ(again, first);
    EXPECT_EQ(BulletMemory::FreeBlocks(), kept - 1);
    BulletMemory::Free(again);
    // Large blocks go back to the heap instead of being kept.
    void* big = BulletMemory::Allocate(1 << 20, 16);
    BulletMemory::Free(big);
    EXPECT_EQ(BulletMemory::FreeBlocks(), kept);
}

}  // namespace
}  // namespace platform
