#include "assets/AssetBundleContentData.h"

#include "assets/AssetBundleHelper.h"
#include "assets/AssetBundleMapping.h"
#include "assets/AssetBundleMgr.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "engine/Asset.h"

namespace Lumora::GameFramework {
namespace {

const std::vector<std::string> kNoDependencies;

}  // namespace

void AssetBundleContentData::Init(std::function<void()> onInitCompleted) {
  AssetBundleData::Init(std::move(onInitCompleted));
  m_holdsScriptReferences = false;
  m_taskCount = 2;
  m_finishTaskCount = 0;
  AssetBundleMgr& mgr = AssetBundleMgr::Instance();
  mgr.LoadAssetInner(
      kMappingBundle, kMappingAsset, typeid(engine::DataAsset),
      [this](const std::any& result, const std::any&) { OnMappingLoaded(result); }, {}, false,
      LoadPriority::NORMAL);
  mgr.Load(
      kScriptReferenceBundle, [this](const std::any&, const std::any&) { OnScriptReferencesLoaded(); }, {}, false,
      LoadPriority::NORMAL);
}

void AssetBundleContentData::OnScriptReferencesLoaded() {
  m_holdsScriptReferences = true;
  FinishTask();
}

void AssetBundleContentData::OnMappingLoaded(const std::any& result) {
  Clear();
  engine::Object* const* object = std::any_cast<engine::Object*>(&result);
  const auto* data = object ? dynamic_cast<const engine::DataAsset*>(*object) : nullptr;
  if (data) {
    std::string error;
    std::optional<AssetBundleMapping> mapping = AssetBundleMapping::FromJson(data->data(), &error);
    if (!mapping) {
      Debuger::LogError(std::string("ab_mapping.asset is malformed: ") + error);
    } else {
      m_strings = std::move(mapping->strings);
      for (const AssetBundleMapping::Data& row : mapping->datas) {
        const std::string& bundle = m_strings[row.name];
        m_dependencies.try_emplace(bundle, row.dependencies);
        for (uint16_t asset : row.assets) m_assets.try_emplace(m_strings[asset], bundle);  // the first row wins
      }
      for (const AssetBundleMapping::LanguageFontData& row : mapping->languageFonts) {
        if ((row.platforms & kAndroidPlatformBit) == 0 || m_strings[row.language] != GameConfig::Language) continue;
        m_hasSubstitutes = true;
        for (uint16_t font : row.fonts) {
          const std::string& name = m_strings[font];
          std::string variant = name + "_" + GameConfig::Language;
          if (m_dependencies.count(variant) != 0) m_substitutes[name] = std::move(variant);
        }
      }
    }
  }
  AssetBundleMgr::Instance().Unload(kMappingBundle, true);
  FinishTask();
}

void AssetBundleContentData::FinishTask() {
  ++m_finishTaskCount;
  if (m_finishTaskCount != m_taskCount) return;
  IsInit = true;
  OnInitCompleted();
}

void AssetBundleContentData::Clear() {
  m_dependencies.clear();
  m_dependencyNames.clear();
  m_substitutes.clear();
  m_hasSubstitutes = false;
  if (m_holdsScriptReferences) {
    m_holdsScriptReferences = false;
    if (AssetBundleMgr::Exists()) AssetBundleMgr::Instance().Unload(kScriptReferenceBundle, false);
  }
  AssetBundleData::Clear();
}

const std::vector<std::string>& AssetBundleContentData::GetAllDependencies(const std::string& abName) {
  if (auto it = m_dependencyNames.find(abName); it != m_dependencyNames.end()) return it->second;
  auto row = m_dependencies.find(abName);
  if (row == m_dependencies.end()) return kNoDependencies;
  std::vector<std::string> names;
  names.reserve(row->second.size());
  for (uint16_t index : row->second) {
    std::string name = m_strings[index];
    if (m_hasSubstitutes) {
      if (auto sub = m_substitutes.find(name); sub != m_substitutes.end()) name = sub->second;
    }
    names.push_back(AssetBundleHelper::GetAssetBundleNameWithoutExtension(name, false));
  }
  return m_dependencyNames.emplace(abName, std::move(names)).first->second;
}

}  // namespace Lumora::GameFramework
