// Benchmarks of digit grouping in the current language, with and without a
// builder of the caller's.
#include <benchmark/benchmark.h>

#include <string>

#include "core/GameConfig.h"
#include "core/Util.h"

namespace {

using Lumora::GameFramework::GameConfig;
using Lumora::GameFramework::Util;

void BM_FormatNum(benchmark::State& state) {
  GameConfig::Language = "en";
  int64_t n = 1234567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Util::FormatNum(n));
    n += 7;
  }
}
BENCHMARK(BM_FormatNum);

void BM_FormatNumIntoBuilder(benchmark::State& state) {
  GameConfig::Language = "fr";
  std::string builder;
  builder.reserve(32);
  int64_t n = 9876543210;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Util::FormatNum(n, &builder));
    n += 7;
  }
}
BENCHMARK(BM_FormatNumIntoBuilder);

}  // namespace
