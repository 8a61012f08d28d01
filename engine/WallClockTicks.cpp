/*
 * Reads the wall clock through one process-wide source, falling back to the system clock while
 * that source is empty.
 */
#include "engine/WallClockTicks.h"

#include <chrono>

namespace engine {

namespace {
WallClockTicks::Source& Installed() {
  static WallClockTicks::Source s_source;
  return s_source;
}
}  // namespace

int64_t WallClockTicks::Now() {
  if (const Source& source = Installed()) return source();
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // 1.5 seconds since the epoch become 15,000,000 ticks.
  return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceEpoch).count();
}

void WallClockTicks::SetSource(Source source) { Installed() = std::move(source); }

}  // namespace engine
