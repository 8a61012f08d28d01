// Names of bundle files and the unload call. Bundles inside the package
// carry the packaged-bundle extension ".bundle"; downloaded ones carry none.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class AssetBundle;
}

namespace Lumora::GameFramework {

class AssetBundleHelper {
 public:
  static constexpr const char* kPackagedBundleExtension = ".bundle";

  // The packaged-bundle extension when inPackage, else empty.
  static std::string GetAssetBundleSuffix(bool inPackage);
  // An asset path as a bundle name: "/" becomes "_", lower-cased.
  static std::string ToRealPath(std::string_view path);
  // The name with the location's extension, unless empty or already there.
  static std::string GetAssetBundleNameWithExtension(std::string_view name, bool inPackage);
  // The name with every occurrence of the location's extension removed.
  static std::string GetAssetBundleNameWithoutExtension(std::string_view name, bool inPackage);
  // Null does nothing.
  static void UnloadAssetBundle(engine::AssetBundle* bundle, bool unloadAllLoadedObjects);
};

}  // namespace Lumora::GameFramework
