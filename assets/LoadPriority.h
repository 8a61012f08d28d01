// Priority of loads, downloads and instance requests; the lower value is
// served first.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class LoadPriority : int32_t { HIGH = 0, NORMAL = 1, LOWER = 2, COUNT = 3 };

}  // namespace Lumora::GameFramework
