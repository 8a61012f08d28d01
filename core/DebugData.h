// Developer statistics of a run: memory use, the last share release and their
// count, which the cache module records in every build. The debug module of
// TEST builds clears them as the modules initialise and dumps a report as
// they shut down.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"

namespace Lumora::GameFramework {

class DebugData : public Singleton<DebugData> {
 public:
  // MiB; also raises the highest value seen.
  int UsageMemory() const { return m_usageMemory; }
  void SetUsageMemory(int mebibytes) {
    m_usageMemory = mebibytes;
    if (mebibytes > m_usageMemoryMax) m_usageMemoryMax = mebibytes;
  }
  int UsageMemoryMax() const { return m_usageMemoryMax; }
  // Percent of the last share release.
  int ClearRatio = 0;
  // Share releases started by the memory check.
  int ClearCount = 0;

  void Clear() {
    m_usageMemory = 0;
    m_usageMemoryMax = 0;
    ClearRatio = 0;
    ClearCount = 0;
  }

  // Called every frame by the debug module; nothing to sample yet.
  void LogValue() {}

  // The report: "-->DebugData:", the highest memory use, the last release
  // ratio and the releases per minute of real time since the application
  // started (single precision, halves to even).
  std::string Report(float secondsSinceStart) const;
  // Writes the report to "{persistent}/Log/debug.txt" (replacing it; a failed
  // save is logged as an error) and then to the engine log.
  void Dump() const;

 private:
  friend class Singleton<DebugData>;
  DebugData() = default;
  int m_usageMemory = 0;
  int m_usageMemoryMax = 0;
};

}  // namespace Lumora::GameFramework
