#include "core/ColorExtension.h"

#include <algorithm>
#include <cstring>

namespace Lumora::GameFramework {

void ColorExtension::ResetValue(std::span<Color24> data) {
  if (!data.empty()) std::memset(static_cast<void*>(data.data()), 0, data.size_bytes());
}

void ColorExtension::ResetValue(std::span<engine::Color32> data) {
  if (!data.empty()) std::memset(static_cast<void*>(data.data()), 0, data.size_bytes());
}

void ColorExtension::FillChannelByType(std::span<engine::Color32> data, std::span<const uint8_t> vals) {
  const size_t n = std::min(data.size(), vals.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t v = vals[i];
    engine::Color32& c = data[i];
    c.r = (v & 1) ? 0 : 255;
    c.g = (v & 2) ? 0 : 255;
    c.b = (v & 4) ? 0 : 255;
    c.a = (v & 8) ? 0 : 255;
  }
}

}  // namespace Lumora::GameFramework
