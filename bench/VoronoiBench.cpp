// The Voronoi fill at the generator's defaults (512 x 512, 20 sites)
// against a plain nested loop over the same pixels and sites, in turns.
// "ratio" = fill / plain loop (below 1: the fill is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "render/scene/VoronoiTextureGenerator.h"

namespace {

using Lumora::GameFramework::VoronoiTextureGenerator;
using Site = VoronoiTextureGenerator::Site;

// Both fills, the buffer sizes and the site positions depend on this side, so changing it keeps
// them in step.
constexpr int kSide = 512;
constexpr int kSites = 20;

// The two vectors run in parallel: colors[i] belongs to sites[i], and both have kSites entries.
struct Input {
  std::vector<Site> sites;
  std::vector<engine::Color32> colors;
};

// The seed is fixed and the unsigned arithmetic wraps at 2^32, so each call returns the same sites
// and the benchmarks work on equal input.
Input MakeInput() {
  Input in;
  uint32_t seed = 20240611u;
  for (int i = 0; i < kSites; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The shift drops the low bits, which repeat after short cycles in a generator of this kind;
    // the remainder then lies in 0 to 511, inside the image.
    const int x = static_cast<int>((seed >> 8) % kSide);
    seed = seed * 1664525u + 1013904223u;
    const int y = static_cast<int>((seed >> 8) % kSide);
    in.sites.push_back({x, y});
    in.colors.push_back(VoronoiTextureGenerator::SiteColor(i, kSites));
  }
  return in;
}

// The reference: every pixel against every site, as written first.
void PlainFill(const Input& in, std::vector<uint8_t>& rgb) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      int best = 0;
      // Starting from the largest float lets the first site win its comparison, whatever its
      // distance.
      float bestDistance = std::numeric_limits<float>::max();
      for (int i = 0; i < kSites; ++i) {
        const float dx = static_cast<float>(x - in.sites[static_cast<size_t>(i)].x);
        const float dy = static_cast<float>(y - in.sites[static_cast<size_t>(i)].y);
        // The squared distance orders the sites as the real one would and saves a root. It is at
        // most 2 * 511 * 511 = 522242, which a float holds exactly.
        const float d = dx * dx + dy * dy;
        // The strict comparison leaves a tie with the lower index: for sites at (0, 0) and (4, 0),
        // pixel (2, 0) has distance 4 to both and keeps the first. The ratio benchmark compares
        // bytes, so the tie rule matters.
        if (d < bestDistance) {
          bestDistance = d;
          best = i;
        }
      }
      const engine::Color32& c = in.colors[static_cast<size_t>(best)];
      // Rows are packed with three bytes a pixel and no padding: pixel (5, 2) starts at (2 * 512 +
      // 5) * 3 = 3087.
      const size_t p = (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 3;
      rgb[p] = c.r;
      rgb[p + 1] = c.g;
      rgb[p + 2] = c.b;
    }
  }
}

void BM_VoronoiFill(benchmark::State& state) {
  const Input in = MakeInput();
  std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3);
  for (auto _ : state) {
    VoronoiTextureGenerator::Fill(kSide, kSide, in.sites, in.colors, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_VoronoiFill)->Unit(benchmark::kMillisecond);

void BM_VoronoiPlainLoop(benchmark::State& state) {
  const Input in = MakeInput();
  std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3);
  for (auto _ : state) {
    PlainFill(in, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_VoronoiPlainLoop)->Unit(benchmark::kMillisecond);

// Both in turns, the order swapped every iteration; medians.
void BM_VoronoiRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Input in = MakeInput();
  std::vector<uint8_t> a(static_cast<size_t>(kSide) * kSide * 3);
  std::vector<uint8_t> b(a.size());
  std::vector<double> fill, plain;
  bool fillFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      // With fillFirst false, turn 0 gives the plain loop and turn 1 the fill; with true it is the
      // reverse. Each iteration thus adds one sample to both lists.
      const bool runFill = (turn == 0) == fillFirst;
      const auto start = Clock::now();
      if (runFill) {
        VoronoiTextureGenerator::Fill(kSide, kSide, in.sites, in.colors, a.data());
        benchmark::DoNotOptimize(a.data());
      } else {
        PlainFill(in, b);
        benchmark::DoNotOptimize(b.data());
      }
      (runFill ? fill : plain).push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    fillFirst = !fillFirst;
  }
  // Checked after the loop, outside the measured spans, on the output of the last iteration.
  if (a != b) state.SkipWithError("the fill and the plain loop differ");
  // Takes the upper middle of an even count, so four samples give the third smallest. It reorders
  // the vector it is given and needs at least one sample.
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double fillMs = median(fill);
  const double plainMs = median(plain);
  state.counters["fill_ms"] = fillMs;
  state.counters["plain_ms"] = plainMs;
  state.counters["ratio"] = fillMs / plainMs;
}
BENCHMARK(BM_VoronoiRatio)->Unit(benchmark::kMillisecond);

}  // namespace
