// The building lights. For now the default layer mask they light, which the
// tuning asset sets; the component itself comes with the lighting subsystem.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

class BuildingWithLighting {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  // Every layer until the tuning asset is applied.
  static inline uint32_t DefaultLayer = kAllLayers;
};

}  // namespace Lumora::GameFramework
