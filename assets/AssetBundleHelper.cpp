#include "assets/AssetBundleHelper.h"

#include <algorithm>

#include "engine/AssetBundle.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

std::string AssetBundleHelper::GetAssetBundleSuffix(bool inPackage) {
  return inPackage ? kPackagedBundleExtension : "";
}

std::string AssetBundleHelper::ToRealPath(std::string_view path) {
  std::string name(path);
  std::replace(name.begin(), name.end(), '/', '_');
  return engine::ToLowerInvariant(name);
}

std::string AssetBundleHelper::GetAssetBundleNameWithExtension(std::string_view name, bool inPackage) {
  const std::string ext = GetAssetBundleSuffix(inPackage);
  if (ext.empty() || name.ends_with(ext)) return std::string(name);
  return std::string(name) + ext;
}

std::string AssetBundleHelper::GetAssetBundleNameWithoutExtension(std::string_view name, bool inPackage) {
  const std::string ext = GetAssetBundleSuffix(inPackage);
  std::string out(name);
  if (ext.empty()) return out;
  for (size_t at = out.find(ext); at != std::string::npos; at = out.find(ext, at)) out.erase(at, ext.size());
  return out;
}

void AssetBundleHelper::UnloadAssetBundle(engine::AssetBundle* bundle, bool unloadAllLoadedObjects) {
  if (bundle) bundle->Unload(unloadAllLoadedObjects);
}

}  // namespace Lumora::GameFramework
