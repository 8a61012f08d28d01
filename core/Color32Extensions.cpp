#include "core/Color32Extensions.h"

#include "engine/Mathf.h"

namespace Lumora::GameFramework {

const std::array<uint8_t, 256>& Color32Extensions::Lut() {
  static const std::array<uint8_t, 256> s_LinearToGammaLut = [] {
    std::array<uint8_t, 256> lut{};
    for (int i = 0; i < 256; ++i) {
      lut[static_cast<size_t>(i)] =
          static_cast<uint8_t>(engine::Mathf::LinearToGammaSpace(static_cast<float>(i) / 255.0f) * 255.0f);
    }
    return lut;
  }();
  return s_LinearToGammaLut;
}

}  // namespace Lumora::GameFramework
