// Result codes of every work, load and download callback. Below 100 is success.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class ErrorCode : int32_t {
  SUCCESS = 0,
  UP_OF_DATE = 1,          // nothing had to be done
  DELETE_ERROR_ASSET = 2,  // damaged files were deleted; loaded assets must be reloaded
  ERROR = 100,
  TIME_OUT = 101,
  EXCEPTION = 102,
  IO_EXCEPTION = 103,
  FILE_CHECK_FAILED = 104,  // MD5 mismatch
  ABORTED = 105,
};

const char* ErrorCodeName(ErrorCode code);

}  // namespace Lumora::GameFramework
