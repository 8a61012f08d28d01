// Developer statistics shown by the developer tools. For now the values the
// cache module records: memory use, the last share release and their count.
#pragma once

#include <cstdint>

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

 private:
  friend class Singleton<DebugData>;
  DebugData() = default;
  int m_usageMemory = 0;
  int m_usageMemoryMax = 0;
};

}  // namespace Lumora::GameFramework
