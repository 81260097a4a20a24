#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Pool.h"

// Random churn on a pool against a plain model of its lists (two vectors, searched and erased
// as the pool's rules read), so a faster list that loses an entry, reorders one or takes the
// wrong one of two equal entries is caught.

namespace {

struct Item {
    int id;
};

template <class T>
struct Plain {
    std::vector<T> active, sleep;

    static std::size_t Find(const std::vector<T>& list, const T& obj) {
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), obj) - list.begin());
    }
    bool Add(T obj, bool toActive) {
        if (obj == nullptr)
            return false;
        auto& list = toActive ? active : sleep;
        if (Find(list, obj) != list.size())
            return false;
        list.push_back(obj);
        return true;
    }
    bool Recycle(T obj) {
        std::size_t at = Find(active, obj);
        if (at == active.size())
            return false;
        sleep.push_back(obj);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    bool Clear(T obj) {
        if (std::size_t at = Find(sleep, obj); at != sleep.size()) {
            sleep.erase(sleep.begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
        if (std::size_t at = Find(active, obj); at != active.size()) {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
        return false;
    }
};

// The two kinds of entries the game pools: plain pointers, and references that empty when
// moved from (as handles do).
template <class T>
struct Stock;
template <>
struct Stock<Item*> {
    std::deque<Item> items;
    Item* Make(int id) { return &items.emplace_back(Item{id}); }
};
template <>
struct Stock<std::shared_ptr<Item>> {
    std::vector<std::shared_ptr<Item>> items;
    std::shared_ptr<Item> Make(int id) { return items.emplace_back(std::make_shared<Item>(Item{id})); }
};

template <class T>
class PoolChurnTest : public ::testing::Test {
protected:
    std::uint64_t state = 0;
    std::uint32_t Next(std::uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33) % bound;
    }

    Stock<T> stock;
    std::vector<T> known;  // every object made so far, for picks that may not be listed
    int made = 0;

    static std::vector<int> Ids(std::span<const T> list) {
        std::vector<int> out;
        for (const T& t : list)
            out.push_back(t->id);
        return out;
    }
    static std::vector<int> Ids(const std::vector<T>& list) { return Ids(std::span<const T>(list)); }

    void ExpectSame(const Utility::Pool<T>& pool, const Plain<T>& plain, const std::string& where) {
        ASSERT_EQ(Ids(pool.ActiveList()), Ids(plain.active)) << where;
        ASSERT_EQ(Ids(pool.SleepList()), Ids(plain.sleep)) << where;
        auto view = pool.ActiveList();
        std::vector<int> walked, indexed;
        for (const T& t : view)
            walked.push_back(t->id);
        for (std::size_t i = 0; i < view.size(); ++i)
            indexed.push_back(view[i]->id);
        ASSERT_EQ(walked, Ids(plain.active)) << where;
        ASSERT_EQ(indexed, Ids(plain.active)) << where;
    }

    void Churn(std::uint64_t seed, int steps) {
        state = seed;
        Plain<T> plain;
        Utility::Pool<T> pool("Churn", [this] {
            T t = stock.Make(made++);
            known.push_back(t);
            return t;
        });
        for (int step = 0; step < steps; ++step) {
            const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            const std::uint32_t op = Next(100);
            if (op < 35) {
                // The plain Get: the oldest sleeper, else a new object.
                T got = pool.Get();
                if (!plain.sleep.empty()) {
                    ASSERT_EQ(got, plain.sleep.front()) << where;
                    plain.sleep.erase(plain.sleep.begin());
                }
                plain.active.push_back(got);
            } else if (op < 70 && !plain.active.empty()) {
                // Mostly old entries, as shots land and enemies die in about the order they left.
                const auto n = static_cast<std::uint32_t>(plain.active.size());
                const std::size_t at = std::min(Next(n), Next(n));
                T obj = plain.active[at];
                ASSERT_TRUE(plain.Recycle(obj));
                ASSERT_TRUE(pool.Recycle(obj)) << where;
            } else if (op < 80 && !known.empty()) {
                T obj = known[Next(static_cast<std::uint32_t>(known.size()))];
                ASSERT_EQ(pool.Recycle(obj), plain.Recycle(obj)) << where;
            } else if (op < 90 && !known.empty()) {
                // Adds may list one object in both lists, and a Get may then list it twice.
                T obj = known[Next(static_cast<std::uint32_t>(known.size()))];
                const bool toActive = Next(2) == 0;
                ASSERT_EQ(pool.Add(obj, toActive), plain.Add(obj, toActive)) << where;
            } else if (op < 97 && !known.empty()) {
                T obj = known[Next(static_cast<std::uint32_t>(known.size()))];
                int cleared = 0;
                pool.Clear(obj, [&](T) { ++cleared; });
                ASSERT_EQ(cleared == 1, plain.Clear(obj)) << where;
            } else if (op < 99) {
                std::vector<int> order;
                pool.RecycleAll([&](T t) { order.push_back(t->id); });
                std::vector<int> expected;
                for (std::size_t i = plain.active.size(); i-- > 0;) {
                    expected.push_back(plain.active[i]->id);
                    plain.Recycle(plain.active[i]);
                }
                ASSERT_EQ(order, expected) << where;
            } else {
                pool.ClearAll();
                plain.active.clear();
                plain.sleep.clear();
            }
            ExpectSame(pool, plain, where);
        }
        pool.ClearAll();
    }
};

using EntryTypes = ::testing::Types<Item*, std::shared_ptr<Item>>;
TYPED_TEST_SUITE(PoolChurnTest, EntryTypes);

TYPED_TEST(PoolChurnTest, ListsStayAsThePlainListsWouldHaveThem) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
        this->Churn(seed, 3000);
}

TEST(PoolListTest, SteadyTakesAndPushesStopAllocatingAndHoldNoStaleReferences) {
    struct Case {
        const char* name;
        std::size_t size;
        bool fromFront;  // take the oldest each time, else one from anywhere
    };
    const Case cases[] = {{"one entry", 1, true},       {"a handful", 7, true},
                          {"full flight", 94, true},    {"scattered", 94, false},
                          {"a power of two", 64, true}, {"scattered 64", 64, false}};
    for (const Case& c : cases) {
        Utility::PoolList<std::shared_ptr<int>> list;
        std::vector<std::shared_ptr<int>> objects;
        for (std::size_t i = 0; i < c.size; ++i) {
            objects.push_back(std::make_shared<int>(static_cast<int>(i)));
            list.PushBack(objects.back());
        }
        std::uint64_t state = 7;
        std::size_t capacityAfterWarmUp = 0;
        for (int round = 0; round < 5000; ++round) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const std::size_t at = c.fromFront ? 0 : static_cast<std::size_t>(state >> 33) % list.size();
            list.PushBack(list.Take(at));
            if (round == 1000)
                capacityAfterWarmUp = list.Capacity();
        }
        EXPECT_EQ(list.Capacity(), capacityAfterWarmUp) << c.name;
        EXPECT_LE(list.Capacity(), std::max<std::size_t>(8, 4 * c.size)) << c.name;
        ASSERT_EQ(list.size(), c.size) << c.name;
        // Every object is listed once and no slot outside the entries keeps one alive.
        for (const auto& o : objects)
            EXPECT_EQ(o.use_count(), 2) << c.name << ": object " << *o;
        while (!list.empty())
            list.Take(list.size() / 2);
        for (const auto& o : objects)
            EXPECT_EQ(o.use_count(), 1) << c.name << ": object " << *o;
    }
}

}  // namespace
