// Benchmark of the colour grading's lookup conversion: a 1024 x 32 strip
// into a 32-level cube, our row-run copy against a plain triple loop over
// the same pixels, timed in turns in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "TurnRatio.h"
#include "engine/Color.h"
#include "render/postprocess/effects/TdColorGrading.h"

namespace {

using engine::Color32;

void BM_ColorLutConvertVersusTripleLoop(benchmark::State& state) {
  constexpr int kDim = 32;
  constexpr int kWidth = kDim * kDim;
  std::vector<Color32> strip(static_cast<size_t>(kWidth) * kDim);
  for (size_t i = 0; i < strip.size(); ++i) {
    strip[i] = Color32(static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i >> 16), 255);
  }
  std::vector<Color32> ours;
  std::vector<Color32> reference;
  bench_support::TurnRatio(
      state,
      [&] {
        for (int n = 0; n < 20; ++n) TdColorGrading::ConvertStrip(strip, kWidth, kDim, ours);
        return ours.data();
      },
      [&] {
        for (int n = 0; n < 20; ++n) {
          reference.resize(static_cast<size_t>(kDim) * kDim * kDim);
          for (int r = 0; r < kDim; ++r) {
            for (int g = 0; g < kDim; ++g) {
              for (int b = 0; b < kDim; ++b) {
                reference[static_cast<size_t>(r + g * kDim + b * kDim * kDim)] =
                    strip[static_cast<size_t>(g) * kWidth + b * kDim + r];
              }
            }
          }
        }
        return reference.data();
      },
      "ours_us", "triple_loop_us", 1e6 / 20.0);
  state.counters["same"] = ours == reference ? 1.0 : 0.0;
}
BENCHMARK(BM_ColorLutConvertVersusTripleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
