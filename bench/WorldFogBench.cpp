// The fog of war at world size: a full 640 × 640-chunk fog table (every
// group of 5 × 5 chunks a leaf) through SetFogData, then frames of 1,000
// single-chunk layer changes through SetFog. Against the same bit changes on
// a plain word array. BM_WorldFogRatio times both in turns and reports
// "ratio" = fog state / plain words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "luabind/State.h"
#include "worldmap/world/WorldDataHelper.h"

namespace {

using namespace Lumora::GameFramework;

constexpr int kLine = 640;
constexpr int kChanges = 1000;

// Masks made here (a 640-cell world in one-cell chunks), so no setting file is read.
void FreshWorld() {
  WorldDataHelper::Reset();
  WorldData& d = WorldDataHelper::Data;
  d.MapWidth = kLine;
  d.FogGridPreLine = 1;
  d.FogCountPreLine = 5;
  d.FogLineCount = kLine;
  d.FogMasks.assign(kLine * kLine / 8, 0xFFFFFFFFu);
  d.FogMasksCreated = true;
}

struct FogTable {
  FogTable() {
    lua.DoString(R"(
      local function node(depth)
        if depth == 7 then return { grids = 0x155555 } end
        return { nodes = { node(depth + 1), node(depth + 1), node(depth + 1), node(depth + 1) } }
      end
      fog = node(0)
    )");
    table = lua.GetTable("fog");
  }
  cobalt::lua::State lua;
  std::shared_ptr<LuaTable> table;
};

// The chunks one frame changes: a walk over the grid, alternating layers.
struct Change {
  int cx, cz;
  bool hasFog;
  FogLayer layer;
};
std::vector<Change> Changes() {
  std::vector<Change> c;
  uint32_t x = 12345;
  for (int i = 0; i < kChanges; ++i) {
    x = x * 1664525u + 1013904223u;
    c.push_back({static_cast<int>(x % kLine), static_cast<int>((x >> 10) % kLine), (i & 1) != 0,
                 (i & 2) ? FogLayer::Army : FogLayer::Clear});
  }
  return c;
}

double FogState(const FogTable& t, const std::vector<Change>& changes) {
  WorldDataHelper::SetFogData(1, 5, t.table);
  for (const Change& c : changes) WorldDataHelper::SetFog(c.cx, c.cz, c.hasFog, c.layer, false);
  return static_cast<double>(WorldDataHelper::Data.FogMasks[7]);
}

// The same bits by hand: the group masks written straight into words, then the changes.
double PlainWords(std::vector<uint32_t>& words, const std::vector<Change>& changes) {
  std::fill(words.begin(), words.end(), 0xFFFFFFFFu);
  for (int gz = 0; gz < kLine; gz += 5) {
    for (int gx = 0; gx < kLine; gx += 5) {
      for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
          if (((0x155555u >> (j + i * 5)) & 1u) == 0) continue;
          const int k = gx + i + (gz + j) * kLine;
          words[static_cast<size_t>(k / 8)] &= ~(1u << (4 * (k % 8)));
        }
      }
    }
  }
  for (const Change& c : changes) {
    const int k = c.cx + c.cz * kLine;
    const uint32_t bit = static_cast<uint32_t>(c.layer) << (4 * (k % 8));
    uint32_t& w = words[static_cast<size_t>(k / 8)];
    w = c.hasFog ? (w | bit) : (w & ~bit);
  }
  return static_cast<double>(words[7]);
}

void BM_WorldFogState(benchmark::State& state) {
  FreshWorld();
  FogTable t;
  const auto changes = Changes();
  for (auto _ : state) benchmark::DoNotOptimize(FogState(t, changes));
  WorldDataHelper::Reset();
}
BENCHMARK(BM_WorldFogState)->Unit(benchmark::kMillisecond);

void BM_WorldFogPlainWords(benchmark::State& state) {
  std::vector<uint32_t> words(kLine * kLine / 8);
  const auto changes = Changes();
  for (auto _ : state) benchmark::DoNotOptimize(PlainWords(words, changes));
}
BENCHMARK(BM_WorldFogPlainWords)->Unit(benchmark::kMillisecond);

// Both in turns, the order swapped every iteration; medians.
void BM_WorldFogRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  FreshWorld();
  FogTable t;
  const auto changes = Changes();
  std::vector<uint32_t> words(kLine * kLine / 8);
  std::vector<double> fog, plain;
  bool fogFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runFog = (turn == 0) == fogFirst;
      const auto start = Clock::now();
      benchmark::DoNotOptimize(runFog ? FogState(t, changes) : PlainWords(words, changes));
      (runFog ? fog : plain).push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    fogFirst = !fogFirst;
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double fogMs = median(fog);
  const double plainMs = median(plain);
  state.counters["fog_ms"] = fogMs;
  state.counters["plain_ms"] = plainMs;
  state.counters["ratio"] = fogMs / plainMs;
  WorldDataHelper::Reset();
}
BENCHMARK(BM_WorldFogRatio)->Unit(benchmark::kMillisecond);

}  // namespace
