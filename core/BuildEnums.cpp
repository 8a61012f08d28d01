#include "core/BuildEnums.h"

#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::SUCCESS: return "SUCCESS";
    case ErrorCode::UP_OF_DATE: return "UP_OF_DATE";
    case ErrorCode::DELETE_ERROR_ASSET: return "DELETE_ERROR_ASSET";
    case ErrorCode::ERROR: return "ERROR";
    case ErrorCode::TIME_OUT: return "TIME_OUT";
    case ErrorCode::EXCEPTION: return "EXCEPTION";
    case ErrorCode::IO_EXCEPTION: return "IO_EXCEPTION";
    case ErrorCode::FILE_CHECK_FAILED: return "FILE_CHECK_FAILED";
    case ErrorCode::ABORTED: return "ABORTED";
  }
  return "UNKNOWN";
}

const char* ReleaseTypeName(ReleaseType type) {
  switch (type) {
    case ReleaseType::NONE: return "NONE";
    case ReleaseType::TEST: return "TEST";
    case ReleaseType::RELEASE: return "RELEASE";
    case ReleaseType::INNER: return "INNER";
  }
  return "NONE";
}

const char* PlatformTypeName(PlatformType type) {
  switch (type) {
    case PlatformType::iOS: return "iOS";
    case PlatformType::Android: return "Android";
    case PlatformType::PC: return "PC";
    case PlatformType::Editor: return "Editor";
  }
  return "Android";
}

}  // namespace Lumora::GameFramework
