#include "garden/GardenFog.h"

#include <fmt/format.h>

#include "garden/GardenConfig.h"

namespace Lumora::GameFramework {

void GardenFog::Init(GardenConfig& config, engine::Texture2D* maskTexture) {
  m_width = config.MapWidth;
  calls.push_back(fmt::format("Init({})", maskTexture ? "texture" : "null"));
}

void GardenFog::InitData() { calls.push_back("InitData"); }

void GardenFog::SetVisible(bool visible) { calls.push_back(fmt::format("SetVisible({})", visible)); }

bool GardenFog::HasFog(int32_t x, int32_t z) const {
  if (fogCells.empty() || x < 0 || z < 0 || x >= m_width || z >= m_width) return false;
  return fogCells.contains(static_cast<int64_t>(x) + static_cast<int64_t>(z) * m_width);
}

void GardenFog::ClearTreeFog(int32_t x, int32_t z, bool immediate) {
  calls.push_back(fmt::format("ClearTreeFog({},{},{})", x, z, immediate));
}

void GardenFog::ClearAreaFog(uint16_t key) { calls.push_back(fmt::format("ClearAreaFog({})", key)); }

void GardenFog::ShowOrHideAreaFog(uint16_t key, bool isShow) {
  calls.push_back(fmt::format("ShowOrHideAreaFog({},{})", key, isShow));
}

}  // namespace Lumora::GameFramework
