// LaunchPrefabData: the launch backgrounds "config/Launch_Prefab.asset",
// chosen by country, language and time window. Loaded on first access
// through the loading interface (again once the asset was destroyed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

class LaunchPrefabData {
 public:
  static constexpr const char* kAssetPath = "config/Launch_Prefab.asset";
  // A background the player hid; never written here.
  static constexpr const char* kHiddenPrefabKey = "Hide_Launch_BG_Prefab_Name";

  struct PrefabConfig {
    std::string prefabName;
    std::vector<std::string> countryCode;  // empty: any country
    std::vector<std::string> lan;          // empty: any language
    std::vector<int64_t> beginTime;        // Unix seconds
    std::vector<int64_t> endTime;          // Unix seconds, inclusive
    void Transfer(engine::Serializer& s);
  };

  std::vector<PrefabConfig> Config;

  // Null while the asset cannot be loaded (tried again on the next access).
  static LaunchPrefabData* Instance();
  static void Reset();

  // The name of the last row that applies to the country or language and has
  // a window holding the time; empty when none does or when it is the hidden one.
  std::string GetPrefabName(const std::string& countryCode, const std::string& lan, int64_t time) const;

  static LaunchPrefabData FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
