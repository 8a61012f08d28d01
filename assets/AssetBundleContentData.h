// AssetBundleContentData: reads the asset-to-bundle table (the data asset
// "ab_mapping.asset" of the protected bundle "config_ab_mapping") and holds
// the engine's script-reference bundle while the table lives. The first row
// that lists an asset path wins. Font bundles with a variant for the current
// language (rows of "languageFonts" for Android) are replaced by that
// variant wherever a bundle depends on them. Both reads are synchronous.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AssetBundleData.h"

namespace Lumora::GameFramework {

class AssetBundleContentData final : public AssetBundleData {
 public:
  static constexpr const char* kMappingBundle = "config_ab_mapping";
  static constexpr const char* kMappingAsset = "ab_mapping.asset";
  // The bundle our bundle build puts the engine's script references in.
  static constexpr const char* kScriptReferenceBundle = "script_references";
  // The platform bit of Android in a font row's platform set.
  static constexpr int32_t kAndroidPlatformBit = 1 << 2;

  void Init(std::function<void()> onInitCompleted) override;
  // The dependency tables, the substitutes, the script-reference bundle (given back) and the asset map.
  void Clear() override;
  bool Contains(const std::string& abName) const override { return m_dependencies.count(abName) != 0; }
  const std::vector<std::string>& GetAllDependencies(const std::string& abName) override;

  bool HoldsScriptReferences() const { return m_holdsScriptReferences; }
  bool HasSubstitutes() const { return m_hasSubstitutes; }

 private:
  void OnMappingLoaded(const std::any& result);
  void OnScriptReferencesLoaded();
  void FinishTask();

  std::vector<std::string> m_strings;
  std::unordered_map<std::string, std::vector<uint16_t>> m_dependencies;
  std::unordered_map<std::string, std::vector<std::string>> m_dependencyNames;
  std::unordered_map<std::string, std::string> m_substitutes;
  bool m_hasSubstitutes = false;
  int m_taskCount = 2;
  int m_finishTaskCount = 0;
  bool m_holdsScriptReferences = false;
};

}  // namespace Lumora::GameFramework
