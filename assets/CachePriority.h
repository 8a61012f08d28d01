// The order in which the cache module clears the timed object caches under
// memory pressure: higher values are cleared first.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class CachePriority : int32_t {
  AssetBundle = 0,
  Atlas = 1,
  Resource = 2,
  Normal = 100,
};

}  // namespace Lumora::GameFramework
