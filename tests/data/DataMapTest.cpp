// The table map's own index: lookups, refusals and file order over keys that collide, grow the
// index and sit at the ends of the int range.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "data/DataMap.h"

namespace {

TEST(DataMap, FindsEveryKeyItHoldsAndNoOther) {
    struct Case {
        const char* name;
        std::vector<int> keys;
    };
    std::vector<int> consecutive, strided, extremes = {0, -1, 1, INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1};
    for (int i = 0; i < 5000; ++i) {
        consecutive.push_back(3010101 + i);
        strided.push_back(i << 16);  // the same low bits: a weak hash would pile them up
    }
    const Case cases[] = {{"consecutive ids", consecutive},
                          {"ids that differ in high bits only", strided},
                          {"the ends of the int range", extremes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataMap<std::string> map;
        for (int key : c.keys) {
            // Every third entry has no row: it still holds its key.
            ASSERT_TRUE(
                map.Add(key, key % 3 == 0 ? std::nullopt : std::optional<std::string>(std::to_string(key))));
        }
        ASSERT_EQ(map.size(), c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const int key = c.keys[i];
            ASSERT_TRUE(map.Contains(key)) << key;
            EXPECT_EQ(map.entries()[i].first, key) << "file order";
            const std::string* row = map.Find(key);
            if (key % 3 == 0) {
                EXPECT_EQ(row, nullptr) << key;
            } else {
                ASSERT_NE(row, nullptr) << key;
                EXPECT_EQ(*row, std::to_string(key));
            }
            EXPECT_FALSE(map.Add(key, std::string("again"))) << key;
        }
        EXPECT_EQ(map.size(), c.keys.size()) << "a refused key adds nothing";
        for (int absent : {12345, -12345, 7 << 20}) {
            if (std::find(c.keys.begin(), c.keys.end(), absent) == c.keys.end()) {
                EXPECT_FALSE(map.Contains(absent)) << absent;
                EXPECT_EQ(map.Find(absent), nullptr) << absent;
            }
        }
    }
}

TEST(DataMap, AnEntryFilledInPlaceIsIndexedOnlyWhenItsKeyIsNew) {
    DataMap<int> map;
    map.Reserve(3);
    auto& first = map.Append();
    first.first = 5;
    first.second = 50;
    EXPECT_TRUE(map.CommitAppended());
    auto& twin = map.Append();
    twin.first = 5;
    EXPECT_FALSE(map.CommitAppended());
    map.Append().first = 6;
    map.DiscardAppended();
    EXPECT_EQ(map.size(), 1u);
    EXPECT_FALSE(map.Contains(6));
    ASSERT_NE(map.Find(5), nullptr);
    EXPECT_EQ(*map.Find(5), 50);
}

}  // namespace
