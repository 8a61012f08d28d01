// The solvers' open list against core/Heap.h: on seeded runs of adds, key
// improvements and removals, with keys drawn from a few values so that most
// comparisons are ties (F within 0.01, H within 0.01), both give the same
// nodes in the same order and leave every node the same HeapIndex.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/Heap.h"
#include "garden/pathfinding/PathOpenHeap.h"

namespace {

struct Twin {
  std::vector<PathNode> a, b;  // the same nodes for each heap
};

void SetKeys(PathNode& node, float h, float g) {
  node.H = h;
  node.G = g;
  node.F = h + g;
}

TEST(PathOpenHeapTest, GivesHeapsOrderOnSeededRunsFullOfTies) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    const int n = 50 + static_cast<int>(rng() % 400);
    Twin t;
    t.a.resize(static_cast<size_t>(n));
    t.b.resize(static_cast<size_t>(n));
    Heap<PathNode> reference(n);
    PathOpenHeap ours(n, t.b.data());
    // Steps of 0.005 make pairs within and just outside 0.01 of each other.
    std::uniform_int_distribution<int> key(0, seed % 2 ? 6 : 40);
    std::vector<int> open;
    int made = 0;
    std::vector<int> orderA, orderB;
    while (made < n || !open.empty()) {
      const unsigned op = rng() % 10;
      if (made < n && (op < 5 || open.empty())) {
        const float h = static_cast<float>(key(rng)) * 0.005f, g = static_cast<float>(key(rng)) * 0.005f;
        SetKeys(t.a[static_cast<size_t>(made)], h, g);
        SetKeys(t.b[static_cast<size_t>(made)], h, g);
        reference.Add(&t.a[static_cast<size_t>(made)]);
        ours.Add(&t.b[static_cast<size_t>(made)]);
        open.push_back(made++);
      } else if (op < 7 && !open.empty()) {
        const int i = open[rng() % open.size()];
        PathNode& na = t.a[static_cast<size_t>(i)];
        const float g = std::max(0.0f, na.G - static_cast<float>(1 + rng() % 3) * 0.005f);
        SetKeys(na, na.H, g);
        SetKeys(t.b[static_cast<size_t>(i)], na.H, g);
        reference.UpdateItem(&na);
        ours.UpdateItem(&t.b[static_cast<size_t>(i)]);
      } else if (!open.empty()) {
        ASSERT_EQ(reference.Count(), ours.Count());
        const int ia = static_cast<int>(reference.RemoveFirst() - t.a.data());
        const int ib = static_cast<int>(ours.RemoveFirst() - t.b.data());
        orderA.push_back(ia);
        orderB.push_back(ib);
        std::erase(open, ia);
      }
      for (int i : open) {
        ASSERT_EQ(t.a[static_cast<size_t>(i)].HeapIndex, t.b[static_cast<size_t>(i)].HeapIndex) << "seed " << seed;
      }
    }
    ASSERT_EQ(orderA, orderB) << "seed " << seed;
    EXPECT_EQ(ours.Count(), 0);
  }
}

TEST(PathOpenHeapTest, AFullHeapIgnoresTheNodeAndAnEmptyOneThrows) {
  std::vector<PathNode> nodes(3);
  PathOpenHeap heap(2, nodes.data());
  for (int i = 0; i < 3; ++i) {
    SetKeys(nodes[static_cast<size_t>(i)], static_cast<float>(3 - i), 0.0f);
    nodes[static_cast<size_t>(i)].HeapIndex = 7;
    heap.Add(&nodes[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(heap.Count(), 2);
  EXPECT_EQ(nodes[2].HeapIndex, 7);
  EXPECT_EQ(heap.RemoveFirst(), &nodes[1]);
  EXPECT_EQ(heap.RemoveFirst(), &nodes[0]);
  EXPECT_THROW(heap.RemoveFirst(), std::out_of_range);
}

}  // namespace
