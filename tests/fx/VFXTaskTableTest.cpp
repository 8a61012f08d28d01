// The effect module's task table: look-ups, replacement, removal with
// probe runs that wrap around the array, and growth.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "fx/vfx/VFXTaskTable.h"

namespace {

using Lumora::VFX::VFXTaskInfo;
using Lumora::VFX::VFXTaskTable;

// Distinct fake addresses: the table never reads through them.
VFXTaskInfo* Fake(int n) { return reinterpret_cast<VFXTaskInfo*>(static_cast<uintptr_t>(n) * 64); }

TEST(VFXTaskTableTest, SetFindReplaceErase) {
  VFXTaskTable table;
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Find(1), nullptr);
  EXPECT_EQ(table.Find(0), nullptr);
  table.Set(0, Fake(9));
  EXPECT_TRUE(table.empty());
  table.Set(1, Fake(1));
  table.Set(2, Fake(2));
  table.Set(1, Fake(3));
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.Find(1), Fake(3));
  EXPECT_EQ(table.Find(2), Fake(2));
  EXPECT_TRUE(table.Erase(1));
  EXPECT_FALSE(table.Erase(1));
  EXPECT_EQ(table.Find(1), nullptr);
  EXPECT_EQ(table.Find(2), Fake(2));
  table.Clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Find(2), nullptr);
}

// Ids sharing their low bits collide; removing from the middle of a run,
// also one that wraps past the array's end, keeps every other id reachable.
TEST(VFXTaskTableTest, RemovalInsideCollidingRuns) {
  VFXTaskTable table;
  const int ids[] = {255, 511, 767, 256, 1, 1023, -1};
  for (int id : ids) table.Set(id, Fake(id & 0xffff));
  for (int removed : ids) {
    VFXTaskTable copy = table;
    ASSERT_TRUE(copy.Erase(removed));
    for (int id : ids) {
      if (id == removed) {
        EXPECT_EQ(copy.Find(id), nullptr) << removed;
      } else {
        EXPECT_EQ(copy.Find(id), Fake(id & 0xffff)) << removed << " " << id;
      }
    }
  }
}

// Against a reference map under random adds and removals, through growth.
TEST(VFXTaskTableTest, MatchesAMapThroughGrowth) {
  VFXTaskTable table;
  std::map<int, VFXTaskInfo*> reference;
  std::mt19937 random(7);
  int next = 1;
  for (int step = 0; step < 20000; ++step) {
    if (random() % 3 != 0 || reference.empty()) {
      const int id = random() % 8 == 0 ? static_cast<int>(random() % 4096) * 512 + 1 : next++;
      table.Set(id, Fake(step + 1));
      reference[id] = Fake(step + 1);
    } else {
      auto it = reference.begin();
      std::advance(it, static_cast<long>(random() % reference.size()));
      EXPECT_TRUE(table.Erase(it->first));
      reference.erase(it);
    }
  }
  EXPECT_EQ(table.size(), reference.size());
  for (const auto& [id, task] : reference) EXPECT_EQ(table.Find(id), task) << id;
  size_t visited = 0;
  table.ForEach([&](int id, VFXTaskInfo* task) {
    ++visited;
    EXPECT_EQ(reference.at(id), task);
  });
  EXPECT_EQ(visited, reference.size());
}

}  // namespace
