#include "worldmap/territory/BuildingIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Lumora::GameFramework::BuildingStore;
using Lumora::GameFramework::PointerIndex;

struct Item {
  int value = 0;
};

template <typename K>
void ExpectSame(const PointerIndex<K, Item>& index, const std::map<K, Item*>& want) {
  ASSERT_EQ(index.size(), want.size());
  EXPECT_EQ(index.empty(), want.empty());
  std::map<K, Item*> seen;
  for (const auto& [key, item] : index) EXPECT_TRUE(seen.emplace(key, item).second) << "key " << key << " twice";
  EXPECT_EQ(seen, want);
  for (const auto& [key, item] : want) {
    auto it = index.find(key);
    ASSERT_NE(it, index.end()) << "key " << key;
    EXPECT_EQ(it->second, item);
    EXPECT_EQ(index.at(key), item);
  }
}

// Random sets, erases and clears against std::map, over key sets that stress
// the runs: consecutive keys (one run after another), strides that share the
// low bits, keys that differ only in high bits, and negative ones.
TEST(PointerIndexTest, MatchesAMapUnderRandomChanges) {
  struct Case {
    const char* name;
    int64_t first, step;
    int count;
  };
  const Case cases[] = {
      {"consecutive", 0, 1, 3000},     {"stride 16", 5, 16, 3000},       {"stride 4096", 3, 4096, 2000},
      {"high bits", 7, 1 << 20, 2000}, {"negative", -1500, 1, 3000},     {"grid cells", -1201, 1199, 2500},
  };
  std::vector<Item> items(64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(1234);
    PointerIndex<int32_t, Item> index;
    std::map<int32_t, Item*> want;
    for (int round = 0; round < 3; ++round) {
      for (int op = 0; op < 6 * c.count; ++op) {
        const auto key = static_cast<int32_t>(c.first + c.step * static_cast<int64_t>(rng() % c.count));
        Item* item = &items[rng() % items.size()];
        if (rng() % 3 == 0) {
          EXPECT_EQ(index.erase(key), want.erase(key) == 1);
        } else {
          index.Set(key, item);
          want[key] = item;
        }
      }
      ExpectSame(index, want);
      index.clear();
      want.clear();
      ExpectSame(index, want);
      EXPECT_FALSE(index.contains(static_cast<int32_t>(c.first)));
    }
  }
}

TEST(PointerIndexTest, EmptyAndMissingKeys) {
  PointerIndex<uint32_t, Item> index;
  EXPECT_TRUE(index.empty());
  EXPECT_TRUE(index.begin() == index.end());
  EXPECT_EQ(index.find(3), index.end());
  EXPECT_FALSE(index.erase(3));
  EXPECT_THROW(index.at(3), std::out_of_range);
  Item a, b;
  index.Set(3, &a);
  index.Set(3, &b);  // replaces
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(index.at(3), &b);
  EXPECT_THROW(index.at(4), std::out_of_range);
  index.Set(0xFFFFFFFFu, &a);
  EXPECT_EQ(index.at(0xFFFFFFFFu), &a);
}

// A cleared store hands its places out again, and a released object comes
// back before any fresh place; addresses never move while it grows.
TEST(BuildingStoreTest, ReusesPlacesAndKeepsAddresses) {
  BuildingStore<Item> store;
  std::vector<Item*> first;
  for (int i = 0; i < 10000; ++i) first.push_back(store.Get(Item{i}));
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(first[static_cast<size_t>(i)]->value, i);
  EXPECT_EQ(std::set<Item*>(first.begin(), first.end()).size(), first.size());
  store.Release(first[42]);
  Item* again = store.Get(Item{-1});
  EXPECT_EQ(again, first[42]);
  EXPECT_EQ(again->value, -1);
  store.Clear();
  std::set<Item*> second;
  for (int i = 0; i < 10000; ++i) second.insert(store.Get(Item{i}));
  EXPECT_EQ(second, std::set<Item*>(first.begin(), first.end()));
}

}  // namespace
