/*
 * Finds a fog sprite's placement record by exact key, scanning the list in order.
 */
#include "fx/sprite/SpriteFogConfig.h"

namespace Lumora::GameFramework {

const SpriteFogConfig::SpriteFogData* SpriteFogConfig::GetFogData(const std::string& name) const {
  for (const SpriteFogData& data : datas) {
    if (data.key == name) return &data;
  }
  return nullptr;
}

}  // namespace Lumora::GameFramework
