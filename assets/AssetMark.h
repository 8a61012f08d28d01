// Marks of a listed file, a bit set carried by the manifests.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class AssetMark : uint8_t {
  None = 0,
  NoDownload = 1,     // left out of bulk downloads unless named or flag 255
  Placeholder = 128,  // carried by manifests; the client tests no bit but NoDownload
};

constexpr AssetMark operator|(AssetMark a, AssetMark b) {
  return static_cast<AssetMark>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr AssetMark operator&(AssetMark a, AssetMark b) {
  return static_cast<AssetMark>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}

}  // namespace Lumora::GameFramework
