// AssetBundleMapping: the asset-to-bundle table, the data asset
// "ab_mapping.asset" of the bundle "config_ab_mapping". Every name is held
// once in `strings`; the other fields index into it. JSON form:
//   {"strings": [..], "datas": [{"name": i, "dependencies": [i..], "assets": [i..]}],
//    "languageFonts": [{"language": i, "platforms": bits, "fonts": [i..]}],
//    "LaunchSplitFlags": [flag..]}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Lumora::GameFramework {

struct AssetBundleMapping {
  struct Data {
    uint16_t name = 0;
    std::vector<uint16_t> dependencies;
    std::vector<uint16_t> assets;
  };
  struct LanguageFontData {
    uint16_t language = 0;
    int32_t platforms = 0;
    std::vector<uint16_t> fonts;
  };

  std::vector<std::string> strings;
  std::vector<Data> datas;
  std::vector<LanguageFontData> languageFonts;
  std::vector<uint8_t> LaunchSplitFlags;

  // None, with the reason, when a field has the wrong shape or an index
  // points past `strings`.
  static std::optional<AssetBundleMapping> FromJson(const nlohmann::json& doc, std::string* error = nullptr);
};

}  // namespace Lumora::GameFramework
