#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PoolManager.h"
#include "support/WorldTest.h"

using Utility::Pool;
using Utility::PoolManager;

namespace {

struct Item {
    int id;
};

class PoolTest : public brelka::test::WorldTest {
protected:
    std::vector<Item> storage = std::vector<Item>(16);
    int made = 0;
    Pool<Item*> pool{"Test", [this] {
                         Item* p = &storage[made];
                         p->id = made++;
                         return p;
                     }};
    std::vector<int> ids(std::span<Item* const> list) {
        std::vector<int> out;
        for (Item* i : list)
            out.push_back(i->id);
        return out;
    }
};

TEST_F(PoolTest, ListViewsKeptAcrossGetAndRecycleShowTheListsAsTheyAreNow) {
    auto active = pool.ActiveList();
    auto sleeping = pool.SleepList();
    std::vector<Item*> got;
    for (int i = 0; i < 12; ++i)  // enough to grow the lists past their first storage
        got.push_back(pool.Get());
    EXPECT_EQ(active.size(), 12u);
    EXPECT_EQ(active[11], got[11]);
    pool.Recycle(got[0]);
    pool.Recycle(got[5]);
    EXPECT_EQ(ids(active), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ids(sleeping), (std::vector<int>{0, 5}));
    int walked = 0;
    for (Item* item : active)
        walked += item != nullptr;
    EXPECT_EQ(walked, 10);
}

TEST_F(PoolTest, GetCreatesWhileNothingSleepsAndReusesTheOldestSleeperFirst) {
    Item* a = pool.Get();
    Item* b = pool.Get();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.ActiveCount(), 2);
    pool.Recycle(a);
    pool.Recycle(b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.AllCount(), 2);
}

TEST_F(PoolTest, CallbacksRunPerCallThenPoolWide) {
    std::vector<std::string> log;
    pool.OnGet = [&] { log.push_back("OnGet"); };
    pool.OnRecycle = [&] { log.push_back("OnRecycle"); };
    pool.OnClear = [&] { log.push_back("OnClear"); };
    Item* a = pool.Get([&](Item*) { log.push_back("get"); });
    pool.Recycle(a, [&](Item*) { log.push_back("recycle"); });
    pool.Clear(a, [&](Item*) { log.push_back("clear"); });
    EXPECT_EQ(log, (std::vector<std::string>{"get", "OnGet", "recycle", "OnRecycle", "clear", "OnClear"}));
}

TEST_F(PoolTest, RecycleOfAnObjectNotActiveReturnsFalseAndCallsNothing) {
    int calls = 0;
    pool.OnRecycle = [&] { ++calls; };
    Item* a = pool.Get();
    EXPECT_TRUE(pool.Recycle(a));
    EXPECT_FALSE(pool.Recycle(a));
    Item stranger{99};
    EXPECT_FALSE(pool.Recycle(&stranger));
    EXPECT_EQ(calls, 1);
}

TEST_F(PoolTest, AddListsWithoutLookingAtTheOtherList) {
    Item x{7};
    EXPECT_FALSE(pool.Add(nullptr, true));
    EXPECT_TRUE(pool.Add(&x, true));
    EXPECT_FALSE(pool.Add(&x, true));
    EXPECT_TRUE(pool.Add(&x, false));
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.SleepCount(), 1);
}

TEST_F(PoolTest, RecycleAllSendsTheActiveListToSleepInReverseOrder) {
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    std::vector<int> order;
    pool.RecycleAll([&](Item* i) { order.push_back(i->id); });
    EXPECT_EQ(order, (std::vector<int>{c->id, b->id, a->id}));
    EXPECT_EQ(ids(pool.SleepList()), (std::vector<int>{c->id, b->id, a->id}));
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(PoolTest, ClearAllForgetsSleepersThenActivesLastFirst) {
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    pool.Recycle(a);
    std::vector<int> order;
    pool.ClearAll([&](Item* i) { order.push_back(i->id); });
    EXPECT_EQ(order, (std::vector<int>{a->id, c->id, b->id}));
    EXPECT_EQ(pool.AllCount(), 0);
    Item stranger{5};
    int calls = 0;
    pool.Clear(&stranger, [&](Item*) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(PoolTest, RegistryReusesAPoolByNameWithTheNewCreationFunction) {
    Item one{1}, two{2};
    auto& p = PoolManager::CreatePool<Item*>("Enemy", [&] { return &one; });
    p.Get();
    auto& q = PoolManager::CreatePool<Item*>("Enemy", [&] { return &two; });
    EXPECT_EQ(&p, &q);
    EXPECT_EQ(q.ActiveCount(), 1) << "listed objects stay";
    EXPECT_EQ(q.Get(), &two);
}

TEST_F(PoolTest, MissingPoolFailsWithItsNameAndTryGetAnswersNone) {
    EXPECT_EQ(PoolManager::TryGetPool<Item*>("Enemy"), nullptr);
    try {
        PoolManager::GetPool<Item*>("Enemy");
        FAIL() << "no error";
    } catch (const Utility::PoolError& e) {
        EXPECT_STREQ(e.what(), "The object pool cannot be found！Enemy");
    }
}

TEST_F(PoolTest, PoolOfAnotherElementTypeIsNeverHandedOut) {
    PoolManager::CreatePool<Item*>("Bullet", [] { return static_cast<Item*>(nullptr); });
    EXPECT_THROW(PoolManager::TryGetPool<int*>("Bullet"), Utility::PoolError);
}

TEST_F(PoolTest, RemovePoolClearsEveryObjectThenUnregisters) {
    Item a{1}, b{2};
    auto& p = PoolManager::CreatePool<Item*>("Bullet", [] { return static_cast<Item*>(nullptr); });
    p.Add(&a, true);
    p.Add(&b, false);
    int cleared = 0;
    p.OnClear = [&] { ++cleared; };
    EXPECT_TRUE(PoolManager::RemovePool<Item*>("Bullet"));
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(PoolManager::TryGetPool<Item*>("Bullet"), nullptr);
    EXPECT_FALSE(PoolManager::RemovePool<Item*>("Bullet"));
}

TEST_F(PoolTest, GetWithoutACreationFunctionFailsClearlyOnlyWhenNothingSleeps) {
    auto& p = PoolManager::CreatePool<Item*>("Enemy", nullptr);
    Item x{1};
    p.Add(&x, false);
    EXPECT_EQ(p.Get(), &x) << "an idle object needs no creation function";
    EXPECT_THROW(p.Get(), Utility::PoolError);
    EXPECT_EQ(p.ActiveCount(), 1) << "the failed Get lists nothing";
}

TEST_F(PoolTest, RegistryStartsEmptyInEachWorld) {
    PoolManager::CreatePool<Item*>("Enemy", [] { return static_cast<Item*>(nullptr); });
    platform::World fresh;
    EXPECT_EQ(PoolManager::TryGetPool<Item*>("Enemy"), nullptr);
}

}  // namespace
