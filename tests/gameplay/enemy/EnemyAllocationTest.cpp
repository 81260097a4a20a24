// An enemy's timers are made with it: its first attack, its first widened search and its first
// hit in play allocate nothing. This program counts every allocation made through operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "gameplay/LevelTest.h"
#include "gameplay/enemy/AttackBehaviour.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Every form is replaced, so that no block from another operator new (an address sanitizer
// brings its own) reaches the free below.
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
// Over-aligned types (a component that starts a cache line of its own) come through these.
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    ++g_allocations;
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc takes whole multiples of the alignment only.
    return std::aligned_alloc(a, size == 0 ? a : (size + a - 1) / a * a);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = operator new(size, alignment, std::nothrow))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return operator new(size, alignment, std::nothrow);
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace brelka::test {
namespace {

using platform::Vector3;

class EnemyAllocationTest : public LevelTest {
protected:
    void SetUp() override {
        ASSERT_NE(Load("EnemyArena"), nullptr);
        Frames(1);
        manager = world().FindObjectOfType<EnemyManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->pool, nullptr);
    }
    EnemyManager* manager = nullptr;
};

TEST_F(EnemyAllocationTest, AFreshPooledEnemysFirstAttackWideningAndHitAllocateNothing) {
    // Several enemies, each made by the pool, so that no timer of an earlier one is left idle
    // for the next to take.
    constexpr int kEnemies = 4;
    Enemy* enemies[kEnemies] = {};
    for (int i = 0; i < kEnemies; ++i) {
        enemies[i] = manager->pool->Get();
        ASSERT_NE(enemies[i], nullptr);
        enemies[i]->OnSpawn(Vector3(2.0f * i, 0, 10));
    }
    Seconds(1.1);  // dissolved in
    float restRate = 0;
    for (Enemy* e : enemies) {
        auto* attack = e->gameObject()->GetComponent<AttackBehaviour>();
        ASSERT_NE(attack, nullptr);
        const float searchRate = restRate = attack->searchRate;
        long before = g_allocations.load();
        EXPECT_TRUE(attack->PrepareAttack());
        e->Hit(1);
        EXPECT_EQ(g_allocations.load() - before, 0) << e->name();
        // They did what they do: a cycle runs, the hit look shows.
        EXPECT_TRUE(attack->Attacking());
        EXPECT_EQ(e->renderer()->sharedMaterial(), e->mat_Hit);
        // The end of a cycle widens the search for a second.
        before = g_allocations.load();
        attack->ResetAttack();
        EXPECT_EQ(g_allocations.load() - before, 0) << e->name();
        EXPECT_FLOAT_EQ(attack->searchRate, searchRate + 0.1f);
        EXPECT_TRUE(attack->PrepareAttack());
    }
    Seconds(1.1);
    for (Enemy* e : enemies) {
        auto* attack = e->gameObject()->GetComponent<AttackBehaviour>();
        EXPECT_TRUE(attack->Attacking()) << "the second cycle runs";
        EXPECT_FLOAT_EQ(attack->searchRate, restRate) << "narrowed again";
        EXPECT_EQ(e->renderer()->sharedMaterial(), e->DefaultMaterial()) << "the flash ended";
    }
    Seconds(1.0);
    for (Enemy* e : enemies)
        EXPECT_FALSE(e->gameObject()->GetComponent<AttackBehaviour>()->Attacking()) << "the cycle ended";
    // The counter sees what operator new hands out, over-aligned types included.
    struct alignas(64) Line {
        char bytes[64];
    };
    const long before = g_allocations.load();
    auto probe = std::make_unique<int>(1);
    auto line = std::make_unique<Line>();
    EXPECT_EQ(g_allocations.load() - before, 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line.get()) % alignof(Line), 0u);
}

}  // namespace
}  // namespace brelka::test
