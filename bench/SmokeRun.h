// The smoke run (COBALT_BENCH_SMOKE set, as `./cobalt bench --smoke` and CI
// run it): every benchmark once at its smallest setting, to show that it
// still runs and reports no error; its figures mean nothing. Read at
// registration, before main.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace bench_support {

inline bool SmokeRun() {
  static const bool smoke = [] {
    const char* v = std::getenv("COBALT_BENCH_SMOKE");
    return v != nullptr && *v != '\0' && *v != '0';
  }();
  return smoke;
}

// A fixed iteration count, or one in a smoke run.
inline int64_t Iterations(int64_t n) { return SmokeRun() ? 1 : n; }
// A benchmark's own minimum time, or next to none in a smoke run.
inline double MinTime(double seconds) { return SmokeRun() ? 1e-9 : seconds; }
// A size (files, bytes, entries): the full one, or the smoke run's.
template <typename T>
T Size(T full, T smoke) {
  return SmokeRun() ? smoke : full;
}

}  // namespace bench_support
