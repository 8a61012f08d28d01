// Garden path finding on 256² and 512² seeded grids (30 % random blocks, and
// mazes): the A* solver (a new one per search, as every agent request makes)
// against a plain binary-heap octile A* written here, in nodes expanded per
// second; the nearest-point flood over the whole grid against a plain
// Dijkstra flood, in cells closed per second; and 10 searches on the thread
// pool at once against the same 10 in a row. "ratio" is ours / reference
// for the throughputs (above 1 is faster) and in a row / parallel for the last.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <latch>
#include <map>
#include <memory>
#include <unordered_set>
#include <queue>
#include <random>
#include <vector>

#include "engine/ThreadPool.h"
#include "garden/pathfinding/PathAstar.h"
#include "garden/pathfinding/PathFindNear.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;
using Clock = std::chrono::steady_clock;

struct World {
  std::vector<std::string> rows;
  PathManager mgr;
  std::vector<std::pair<Point, Point>> queries;
};

World& GetWorld(int size, bool maze) {
  static std::map<std::pair<int, bool>, std::unique_ptr<World>> worlds;
  auto& slot = worlds[{size, maze}];
  if (!slot) {
    slot = std::make_unique<World>();
    slot->rows = maze ? MazeRows(size, 7) : RandomRows(size, 0.3, 7);
    Draw(slot->mgr, slot->rows);
    slot->mgr.ShowLog = false;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> cell(0, size - 1);
    while (slot->queries.size() < 8) {
      Point s(cell(rng), cell(rng)), t(cell(rng), cell(rng));
      if (maze) s = Point(s.x | 1, s.y | 1), t = Point(t.x | 1, t.y | 1);
      if (!Open(slot->rows, s.x, s.y) || !Open(slot->rows, t.x, t.y)) continue;
      if (Dijkstra(slot->rows, s, t) < size / 2) continue;  // reachable and not short
      slot->queries.emplace_back(s, t);
    }
  }
  return *slot;
}

// Ours: expansions of one search with a fresh solver.
int OurSearch(World& w, Point s, Point t) {
  PathAstar solver(w.mgr.GridData());
  PathData data(s.x, s.y, t.x, t.y, false, 1, nullptr);
  const std::atomic<int> live{1};
  solver.Reset();
  solver.SetDest(s.x, s.y, t.x, t.y, true);
  solver.SearchPath(data, 1, live);
  benchmark::DoNotOptimize(data.mGrid.data());
  return solver.countPath;
}

// The reference: octile-distance A* over a binary heap, closed set, fresh
// arrays per search, same neighbour rule.
int ReferenceSearch(const World& w, Point s, Point t) {
  const int h = static_cast<int>(w.rows.size()), wd = static_cast<int>(w.rows[0].size());
  std::vector<float> g(static_cast<size_t>(h * wd), 1e30f);
  std::vector<int> parent(static_cast<size_t>(h * wd), -1);
  std::vector<uint8_t> closed(static_cast<size_t>(h * wd), 0);
  auto octile = [&](int x, int y) {
    const float dx = static_cast<float>(std::abs(x - t.x)), dy = static_cast<float>(std::abs(y - t.y));
    return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
  };
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int start = s.x + s.y * wd;
  g[static_cast<size_t>(start)] = 0;
  open.emplace(octile(s.x, s.y), start);
  int expanded = 0;
  while (!open.empty()) {
    const int i = open.top().second;
    open.pop();
    if (closed[static_cast<size_t>(i)]) continue;
    closed[static_cast<size_t>(i)] = 1;
    ++expanded;
    const int x = i % wd, y = i / wd;
    if (x == t.x && y == t.y) break;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((!dx && !dy) || !Open(w.rows, x + dx, y + dy)) continue;
        if (dx && dy && (!Open(w.rows, x + dx, y) || !Open(w.rows, x, y + dy))) continue;
        const int n = x + dx + (y + dy) * wd;
        const float ng = g[static_cast<size_t>(i)] + ((dx && dy) ? 1.4142135f : 1.0f);
        if (ng < g[static_cast<size_t>(n)]) {
          g[static_cast<size_t>(n)] = ng;
          parent[static_cast<size_t>(n)] = i;
          open.emplace(ng + octile(x + dx, y + dy), n);
        }
      }
    }
  }
  benchmark::DoNotOptimize(parent.data());
  return expanded;
}

template <typename A, typename B>
void Throughput(benchmark::State& state, A&& ours, B&& reference, const char* unit) {
  double oursCount = 0, oursTime = 0, refCount = 0, refTime = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runOurs = (turn == 0) == oursFirst;
      const auto start = Clock::now();
      const double n = runOurs ? ours() : reference();
      const double dt = std::chrono::duration<double>(Clock::now() - start).count();
      (runOurs ? oursCount : refCount) += n;
      (runOurs ? oursTime : refTime) += dt;
    }
    oursFirst = !oursFirst;
  }
  state.counters[std::string("ours_") + unit] = oursCount / oursTime;
  state.counters[std::string("ref_") + unit] = refCount / refTime;
  state.counters["ratio"] = (oursCount / oursTime) / (refCount / refTime);
}

void BM_PathAstarVsOctileAstar(benchmark::State& state) {
  World& w = GetWorld(static_cast<int>(state.range(0)), state.range(1) != 0);
  Throughput(
      state,
      [&] {
        double n = 0;
        for (const auto& [s, t] : w.queries) n += OurSearch(w, s, t);
        return n;
      },
      [&] {
        double n = 0;
        for (const auto& [s, t] : w.queries) n += ReferenceSearch(w, s, t);
        return n;
      },
      "nodes_per_s");
}
BENCHMARK(BM_PathAstarVsOctileAstar)->Args({256, 0})->Args({256, 1})->Args({512, 0})->Args({512, 1})
    ->Unit(benchmark::kMillisecond);

// The whole reachable area from one corner: the nearest-point flood with a
// single far candidate against a plain Dijkstra flood.
void BM_FloodVsDijkstra(benchmark::State& state) {
  World& w = GetWorld(static_cast<int>(state.range(0)), state.range(1) != 0);
  const Point s = w.queries[0].first;
  const int size = static_cast<int>(w.rows.size());
  PathFindNear flood(w.mgr.GridData());
  const std::unordered_set<int> candidates{size * size - 1};
  Throughput(
      state,
      [&] {
        flood.Reset();
        flood.SetDest(s.x, s.y, candidates, false);
        PathData data;
        const std::atomic<int> live{0};
        flood.SearchPath(data, 0, live);
        return static_cast<double>(flood.countPath);
      },
      [&] {
        const Point far(-5, -5);  // never reached: a full flood
        const double n = Dijkstra(w.rows, s, far);
        benchmark::DoNotOptimize(n);
        int open = 0;
        for (const auto& r : w.rows) {
          for (char c : r) open += c != '#';
        }
        return static_cast<double>(open);
      },
      "cells_per_s");
}
BENCHMARK(BM_FloodVsDijkstra)->Args({256, 0})->Args({512, 1})->Unit(benchmark::kMillisecond);

// Ten searches on the pool at once against the same ten in a row.
void BM_TenParallelVsInARow(benchmark::State& state) {
  World& w = GetWorld(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::vector<std::pair<Point, Point>> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(w.queries[static_cast<size_t>(i) % w.queries.size()]);
  std::vector<double> parallel, row;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const auto& [s, t] : ten) OurSearch(w, s, t);
    row.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    start = Clock::now();
    std::latch done(10);
    for (const auto& q : ten) {
      engine::ThreadPool::Shared().Post([&w, q, &done] {
        OurSearch(w, q.first, q.second);
        done.count_down();
      });
    }
    done.wait();
    parallel.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(parallel.begin(), parallel.end());
  std::sort(row.begin(), row.end());
  state.counters["in_a_row_ms"] = row[row.size() / 2] * 1e3;
  state.counters["parallel_ms"] = parallel[parallel.size() / 2] * 1e3;
  state.counters["ratio"] = row[row.size() / 2] / parallel[parallel.size() / 2];
}
BENCHMARK(BM_TenParallelVsInARow)->Args({256, 0})->Args({512, 1})->Unit(benchmark::kMillisecond);

}  // namespace
