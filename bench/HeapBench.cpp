// Benchmarks of the position-tracking heap against std::priority_queue:
// 100,000 items pushed, then all popped.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <vector>

#include "core/Heap.h"

namespace {

constexpr int kItems = 100000;

struct Node : IHeapItem<Node> {
  int cost = 0;
  // Lower cost is greater: the cheapest node is on top, as in path finding.
  int CompareTo(const Node& other) const { return cost < other.cost ? 1 : (cost > other.cost ? -1 : 0); }
};

std::vector<Node> MakeNodes() {
  std::vector<Node> nodes(kItems);
  uint32_t seed = 12345;
  for (Node& n : nodes) {
    seed = seed * 1664525u + 1013904223u;
    n.cost = static_cast<int>(seed >> 8);
  }
  return nodes;
}

void BM_HeapPushPop(benchmark::State& state) {
  std::vector<Node> nodes = MakeNodes();
  Heap<Node> heap(kItems);
  for (auto _ : state) {
    for (Node& n : nodes) heap.Add(&n);
    int64_t sum = 0;
    while (heap.Count() > 0) sum += heap.RemoveFirst()->cost;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_HeapPushPop)->Unit(benchmark::kMillisecond);

void BM_PriorityQueuePushPop(benchmark::State& state) {
  std::vector<Node> nodes = MakeNodes();
  auto cheaperOnTop = [](const Node* a, const Node* b) { return a->cost > b->cost; };
  std::vector<Node*> storage;
  storage.reserve(kItems);
  std::priority_queue<Node*, std::vector<Node*>, decltype(cheaperOnTop)> queue(cheaperOnTop, std::move(storage));
  for (auto _ : state) {
    for (Node& n : nodes) queue.push(&n);
    int64_t sum = 0;
    while (!queue.empty()) {
      sum += queue.top()->cost;
      queue.pop();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PriorityQueuePushPop)->Unit(benchmark::kMillisecond);

}  // namespace
