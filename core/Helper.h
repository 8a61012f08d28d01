// General helpers: result tests, time steps and size units.
#pragma once

#include <cstdint>

#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

class Helper {
 public:
  static bool IsSuccess(ErrorCode code) { return static_cast<int32_t>(code) < 100; }

  // True, moving lastTime to now, once at least stepTime seconds of real time
  // have passed since lastTime; false otherwise, leaving lastTime alone.
  static bool IsTimeUp(float& lastTime, float stepTime);

  static constexpr int64_t M2B(int64_t m) { return m * 1048576; }
  static constexpr int64_t B2M(int64_t b) { return b / 1048576; }
};

}  // namespace Lumora::GameFramework
