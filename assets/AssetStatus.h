// Where a listed file is known to be: in the package, only on a content
// network, or seen in persistent storage under its current name.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class AssetStatus : uint8_t {
  BUILT_IN = 0,    // inside the application package
  REMOTE = 1,      // listed by a manifest, not yet seen in persistent storage
  DOWNLOADED = 2,  // seen in persistent storage
};

const char* AssetStatusName(AssetStatus status);

}  // namespace Lumora::GameFramework
