#include "assets/AssetStatus.h"

namespace Lumora::GameFramework {

const char* AssetStatusName(AssetStatus status) {
  switch (status) {
    case AssetStatus::BUILT_IN: return "BUILT_IN";
    case AssetStatus::REMOTE: return "REMOTE";
    case AssetStatus::DOWNLOADED: return "DOWNLOADED";
  }
  return "UNKNOWN";
}

}  // namespace Lumora::GameFramework
