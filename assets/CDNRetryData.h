// The data asset "config/CDNRetryData.asset": how many places of the
// content-network list a network gets, by a piece of text found in its base
// address. Loaded through the loading interface on first use and kept for the
// life of the process (JSON: {"Config": [{"CDN": text, "Count": n}],
// "Config_ru": [...], "CDNUrls": [...], "CDNUrlsCount": n}); SetInstance
// installs one directly.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Lumora::GameFramework {

struct CDNRetryConfig {
  std::string CDN;  // text looked for in a base address
  int Count = 0;    // places that network gets; 0 or less leaves it out
};

class CDNRetryData {
 public:
  static constexpr const char* kAssetPath = "config/CDNRetryData.asset";

  std::vector<CDNRetryConfig> Config;
  // Carried by the asset; the client reads none of these.
  std::vector<CDNRetryConfig> Config_ru;
  std::vector<std::string> CDNUrls;
  int CDNUrlsCount = 0;

  // The kept asset, loaded when none is kept; null while it is missing (tried
  // again on the next use) or when no loading module is registered.
  static CDNRetryData* Instance();
  static void SetInstance(std::unique_ptr<CDNRetryData> data);
  // Forgets the kept asset (tests).
  static void Reset();

  // The Count of the first record whose CDN text occurs in the address; the
  // default when none does.
  int GetCount(std::string_view address, int defaultCount) const;

  static std::optional<CDNRetryData> FromJson(std::string_view json, std::string* error = nullptr);
  // The asset's records; what is missing or of the wrong kind is left empty.
  static CDNRetryData FromData(const nlohmann::json& data);

 private:
  static inline std::unique_ptr<CDNRetryData> ms_instance;
};

}  // namespace Lumora::GameFramework
