#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Heap.h"
#include "core/ListEx.h"
#include "core/LiteLinkList.h"

namespace {

template <typename T>
std::vector<T> Contents(const ListEx<T>& list) {
  return std::vector<T>(list.Items.get(), list.Items.get() + list.Count);
}

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no exception)";
}

// ---------------------------------------------------------------- ListEx

TEST(ListExTest, WithoutAMaximumItDoublesFrom32KeepingTheItems) {
  for (int max : {0, -5}) {
    ListEx<int> list(max);
    EXPECT_TRUE(list.autoIncrement);
    EXPECT_EQ(list.MaxCount, 32);
    for (int i = 0; i < 32; ++i) list.Add(i);
    EXPECT_EQ(list.MaxCount, 32);
    list.Add(32);
    EXPECT_EQ(list.MaxCount, 64);
    EXPECT_EQ(list.Count, 33);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(list[i], i);
    for (int i = 33; i < 65; ++i) list.Add(i);
    EXPECT_EQ(list.MaxCount, 128);
  }
}

TEST(ListExTest, FixedMaximumRefusesTheItemPastIt) {
  ListEx<int> list(4);
  EXPECT_FALSE(list.autoIncrement);
  for (int i = 0; i < 4; ++i) list.Add(i);
  EXPECT_EQ(MessageOf([&] { list.Add(4); }), "add集合超出上限:4");
  EXPECT_EQ(list.Count, 4);
  EXPECT_EQ(list.MaxCount, 4);
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ListExTest, RemoveQuickMovesTheLastItemIntoTheGap) {
  ListEx<std::string> list(8);
  for (const char* s : {"a", "b", "c", "d"}) list.Add(s);
  EXPECT_EQ(list.RemoveAtQuick(1), "d");
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "d", "c"}));
  EXPECT_EQ(list.RemoveAtQuick(2), "");  // the last item: nothing moved
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(list.Items[2], "c");  // slots past Count keep what they held
  EXPECT_EQ(list.RemoveAtQuick(5), "");
  EXPECT_EQ(list.RemoveAtQuick(-1), "");
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "d"}));

  list.Add("e");
  EXPECT_EQ(list.RemoveQuick("a"), "e");
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"e", "d"}));
  EXPECT_EQ(list.RemoveQuick("zz"), "");
  EXPECT_EQ(list.RemoveQuick("d"), "");  // the last one: a pop
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"e"}));
}

TEST(ListExTest, IndexerFailsAtOrBeyondCountAndBelowZero) {
  ListEx<int> list(8);
  for (int i = 0; i < 3; ++i) list.Add(i * 10);
  EXPECT_EQ(list[2], 20);
  EXPECT_EQ(MessageOf([&] { (void)list[3]; }), "get集合越界:3>=3");
  EXPECT_EQ(MessageOf([&] { (void)list[7]; }), "get集合越界:7>=3");  // inside the array, past Count
  EXPECT_EQ(MessageOf([&] { (void)list[-1]; }), "get集合越界:-1>=3");
  list.Clear();
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Items[1], 10);  // Clear leaves the array alone
  EXPECT_EQ(MessageOf([&] { (void)list[0]; }), "get集合越界:0>=0");
}

TEST(ListExTest, EnumeratorSeesOnlyTheItemsPresentAndSurvivesGrowth) {
  ListEx<int> list(0);
  for (int i = 0; i < 32; ++i) list.Add(i);
  auto e = list.GetEnumerator();
  list.Add(100);  // grows: a new array
  list.Add(101);
  list.Items[0] = -1;  // written in the new array, so the walk does not see it
  std::vector<int> walked;
  while (e.MoveNext()) walked.push_back(e.Current());
  ASSERT_EQ(walked.size(), 32u);
  EXPECT_EQ(walked.front(), 0);
  EXPECT_EQ(walked.back(), 31);
  EXPECT_FALSE(e.MoveNext());

  // Without a growth, in-place writes are seen; adds are not.
  ListEx<int> small(8);
  small.Add(1);
  small.Add(2);
  auto e2 = small.GetEnumerator();
  small.Items[1] = 20;
  small.Add(3);
  std::vector<int> seen;
  while (e2.MoveNext()) seen.push_back(e2.Current());
  EXPECT_EQ(seen, (std::vector<int>{1, 20}));

  std::vector<int> ranged;
  for (int v : small) ranged.push_back(v);
  EXPECT_EQ(ranged, (std::vector<int>{1, 20, 3}));
}

// ---------------------------------------------------------------- Heap

struct Node : IHeapItem<Node> {
  int key = 0;
  int id = 0;
  Node(int k, int i) : key(k), id(i) {}
  // The larger key is greater; equal keys compare equal.
  int CompareTo(const Node& other) const { return key < other.key ? -1 : (key > other.key ? 1 : 0); }
};

std::vector<int> Drain(Heap<Node>& heap, bool ids = false) {
  std::vector<int> out;
  while (heap.Count() > 0) {
    Node* n = heap.RemoveFirst();
    out.push_back(ids ? n->id : n->key);
  }
  return out;
}

TEST(HeapTest, LargestFirstAndFullHeapIgnoresTheItem) {
  std::vector<Node> nodes{{1, 0}, {3, 1}, {2, 2}};
  Heap<Node> heap(3);
  for (Node& n : nodes) heap.Add(&n);
  EXPECT_EQ(Drain(heap), (std::vector<int>{3, 2, 1}));

  Heap<Node> two(2);
  Node extra(9, 9);
  extra.HeapIndex = 42;
  two.Add(&nodes[0]);
  two.Add(&nodes[1]);
  two.Add(&extra);
  EXPECT_EQ(two.Count(), 2);
  EXPECT_EQ(extra.HeapIndex, 42);
  EXPECT_EQ(Drain(two), (std::vector<int>{3, 1}));
}

TEST(HeapTest, EqualItemsAreNeverSwapped) {
  // All equal: each stays where it was added, so the first added stays on top, and
  // after its removal the last one moved to the root stays there.
  std::vector<Node> nodes{{5, 0}, {5, 1}, {5, 2}, {5, 3}};
  Heap<Node> heap(4);
  for (Node& n : nodes) heap.Add(&n);
  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i].HeapIndex, static_cast<int>(i));
  EXPECT_EQ(Drain(heap, true), (std::vector<int>{0, 3, 2, 1}));
}

TEST(HeapTest, UpdateItemBringsAnImprovedItemToTheTop) {
  std::vector<Node> nodes;
  for (int i = 0; i < 10; ++i) nodes.emplace_back(i * 2, i);
  Heap<Node> heap(10);
  for (Node& n : nodes) heap.Add(&n);
  Node& improved = nodes[3];
  improved.key = 100;
  heap.UpdateItem(&improved);
  EXPECT_EQ(improved.HeapIndex, 0);
  EXPECT_EQ(heap.RemoveFirst(), &improved);
  EXPECT_EQ(Drain(heap), (std::vector<int>{18, 16, 14, 12, 10, 8, 4, 2, 0}));
}

TEST(HeapTest, IndexesStayConsistentThroughMixedUse) {
  std::vector<std::unique_ptr<Node>> nodes;
  Heap<Node> heap(64);
  uint32_t seed = 7;
  auto next = [&] { return static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 1000; };
  for (int i = 0; i < 64; ++i) {
    nodes.push_back(std::make_unique<Node>(next(), i));
    heap.Add(nodes.back().get());
  }
  for (int round = 0; round < 20; ++round) {
    Node* n = nodes[static_cast<size_t>(next() % 64)].get();
    n->key += 500;
    heap.UpdateItem(n);
  }
  int last = 1 << 30;
  while (heap.Count() > 0) {
    Node* n = heap.RemoveFirst();
    EXPECT_LE(n->key, last);
    last = n->key;
  }
  heap.Clear();
  EXPECT_EQ(heap.Count(), 0);
  EXPECT_THROW(heap.RemoveFirst(), std::out_of_range);
}

// ---------------------------------------------------------------- LiteLinkList

std::vector<int> Walk(Lumora::Framework::LiteLinkList<int>& list) {
  std::vector<int> out;
  for (int s = list.head(); s != -1; s = list.GetSlot(s).next) out.push_back(list.GetSlot(s).value);
  return out;
}

TEST(LiteLinkListTest, RotatingQueueReusesTheFreedSlot) {
  Lumora::Framework::LiteLinkList<int> list(128);
  EXPECT_EQ(list.head(), -1);
  EXPECT_EQ(list.tail(), -1);
  list.AppendHead(1);
  list.AppendHead(2);
  EXPECT_EQ(Walk(list), (std::vector<int>{2, 1}));
  EXPECT_EQ(list.GetSlot(list.tail()).value, 1);
  list.MoveHeadToTail();
  EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(list.GetSlot(list.tail()).value, 2);
  const int freed = list.head();
  list.RemoveHead();
  EXPECT_EQ(Walk(list), (std::vector<int>{2}));
  EXPECT_EQ(list.count(), 1);
  list.AppendHead(3);
  EXPECT_EQ(list.head(), freed);
  EXPECT_EQ(Walk(list), (std::vector<int>{3, 2}));
  EXPECT_EQ(list.count(), 2);
}

TEST(LiteLinkListTest, GrowsByDoublingWhenEverySlotIsUsed) {
  Lumora::Framework::LiteLinkList<int> list(2);
  list.AppendHead(1);
  list.AppendHead(2);
  EXPECT_EQ(list.Capacity(), 2);
  list.AppendHead(3);
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(Walk(list), (std::vector<int>{3, 2, 1}));
  EXPECT_THROW(Lumora::Framework::LiteLinkList<int>(0), std::invalid_argument);
}

TEST(LiteLinkListTest, EmptyAndSingleValueEdges) {
  Lumora::Framework::LiteLinkList<int> list(1);
  EXPECT_EQ(MessageOf([&] { list.RemoveHead(); }), "head is -1");
  EXPECT_EQ(MessageOf([&] { list.MoveHeadToTail(); }), "head is -1");
  list.AppendHead(7);
  list.MoveHeadToTail();
  EXPECT_EQ(list.head(), list.tail());
  EXPECT_EQ(Walk(list), (std::vector<int>{7}));
  list.RemoveHead();
  EXPECT_EQ(list.head(), -1);
  EXPECT_EQ(list.tail(), -1);
  EXPECT_EQ(list.count(), 0);
  // Duplicates are fine.
  list.AppendHead(5);
  list.AppendHead(5);
  EXPECT_EQ(Walk(list), (std::vector<int>{5, 5}));
}

}  // namespace
