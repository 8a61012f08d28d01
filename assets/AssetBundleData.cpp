#include "assets/AssetBundleData.h"

#include "engine/Utf.h"

namespace Lumora::GameFramework {

bool AssetBundleData::FindAssetBundle(const std::string& assetName, std::string& abName) const {
  auto it = m_assets.find(assetName);
  if (it == m_assets.end()) it = m_assets.find(engine::ToLowerInvariant(assetName));
  if (it == m_assets.end()) return false;
  abName = it->second;
  return true;
}

}  // namespace Lumora::GameFramework
