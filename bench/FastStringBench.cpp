// Benchmarks of the pooled per-frame texts: an integer and a countdown text
// formatted once per frame inside a scope. Every heap allocation of the
// process is counted (this file replaces the global allocation functions), so
// "allocs/frame" shows that the steady state allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "core/FastString.h"
#include "core/StringExtensionEx.h"

// GCC pairs the inlined replacement deletes with its built-in new and warns; the
// pairs here are malloc/free throughout.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Plain counter: the benchmarks run on one thread.
size_t g_allocations = 0;

}  // namespace

// Other benchmarks of the program read the count too.
namespace bench_support {
size_t AllocationCount() { return g_allocations; }
}  // namespace bench_support

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  ++g_allocations;
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Lumora::GameFramework::FastString;
using Lumora::GameFramework::StringExtensionEx;

void IntegerFrame(int value) {
  auto scope = FastString::Block();
  benchmark::DoNotOptimize(FastString::From(value).Length());
}

// What a countdown control does on each refresh: two-digit fields joined by a
// format, copied into its own fixed buffer.
void CountdownFrame(int secondsLeft, std::string& buffer) {
  auto scope = FastString::Block();
  const int hours = secondsLeft / 3600;
  const int minutes = secondsLeft / 60 % 60;
  const int seconds = secondsLeft % 60;
  FastString& text = FastString::Format("{0}:{1}:{2}", FastString::FormatInt(hours, 2),
                                        FastString::FormatInt(minutes, 2), FastString::FormatInt(seconds, 2));
  StringExtensionEx::MemcpyPadded(&buffer, text);
  benchmark::DoNotOptimize(buffer.data());
}

void BM_FastStringInteger(benchmark::State& state) {
  for (int i = 0; i < 16; ++i) IntegerFrame(-123456 + i);  // warm the pools
  int value = 0;
  const size_t before = g_allocations;
  for (auto _ : state) IntegerFrame(value++ * 7919);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FastStringInteger);

void BM_FastStringCountdown(benchmark::State& state) {
  std::string buffer(16, '\0');
  for (int i = 0; i < 16; ++i) CountdownFrame(86399 - i, buffer);
  int left = 86399;
  const size_t before = g_allocations;
  for (auto _ : state) {
    CountdownFrame(left, buffer);
    left = left > 0 ? left - 1 : 86399;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FastStringCountdown);

}  // namespace
