// The wall clock in ticks of 100 ns, as the per-frame budgets measure their
// work. One source for the process, replaceable so that tests decide what
// each piece of work costs. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class WallClockTicks {
 public:
  using Source = std::function<int64_t()>;

  // UTC ticks of 100 ns (from the installed source, else the system clock).
  static int64_t Now();
  // An empty source restores the system clock.
  static void SetSource(Source source);
  static void ResetSource() { SetSource(nullptr); }
};

}  // namespace engine
