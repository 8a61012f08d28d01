// BundleAssetLoader: one asset out of a loaded bundle, addressed inside the
// bundle by the lower-cased file name of its asset path without extension.
// Its parameter, a BundleAssetParam, names the bundle entry and the type;
// a recycled loader keeps its parameter record. Result: engine::Object*.
#pragma once

#include <string>
#include <typeindex>

#include "assets/Loader.h"
#include "engine/Object.h"
#include "engine/RequestOwner.h"

namespace engine {
class AssetBundleRequest;
}

namespace Lumora::GameFramework {

class AssetBundleCache;

struct BundleAssetParam {
  // The entry is looked up by name when used, so a read that outlives its
  // entry finds none instead of a recycled one.
  std::string cache;
  std::type_index type = typeid(engine::Object);
  // Asset requests handed to the loader since it was set up; each holds one
  // count on the bundle, given back if the loader is cancelled.
  int requests = 0;
  AssetBundleCache* Cache() const;
};

class BundleAssetLoader final : public Loader {
 public:
  BundleAssetLoader() : Loader(LoaderType::BUNDLE_ASSET) {}
  ~BundleAssetLoader() override;

  // A null param keeps the current parameter record (or makes one).
  void Init(std::string path, std::any param) override;
  void Load(bool async) override;
  // Forces the read in flight to finish and drops its result.
  void CancelLoad() override;
  void Reset() override;

  BundleAssetParam* AssetParam() const;
  // "Folder/Name.PNG" is read as "name".
  static std::string AssetName(const std::string& path);

 private:
  engine::RequestOwner<engine::AssetBundleRequest> m_request;
};

}  // namespace Lumora::GameFramework
