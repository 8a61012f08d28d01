// AssetBundleCache: the bundle manager's cache entry of one bundle: the open
// bundle (or null), whether a load of it has finished, the bundles it needs,
// and the objects loaded from it by asset path. Released by the timed cache,
// it closes the bundle and destroys every object loaded from it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/CacheObject.h"
#include "engine/Object.h"

namespace engine {
class AssetBundle;
}

namespace Lumora::GameFramework {

class AssetBundleCache final : public CacheObject {
 public:
  std::shared_ptr<engine::AssetBundle> Bundle;
  // A load of this bundle has finished, with or without a bundle.
  bool IsLoaded = false;
  std::vector<std::string> Depends;

  // Not loaded, no dependencies, no objects; the bundle and its objects go.
  void Unload(bool immediate) override;
  void Clear() override;

  // Stores the bundle (also null) and marks the entry loaded.
  void SetBundle(std::shared_ptr<engine::AssetBundle> bundle);
  // The entry, then every dependency that has an entry.
  void IncrementWithDepend();
  // Every dependency that has an entry (never immediately), then the entry.
  void DecrementWithDepend(bool immediate);
  // Keeps the object under the asset path; a path already held keeps its object.
  void AddAsset(const std::string& path, engine::Object* object);
  // The live object held under the path, or null.
  engine::Object* FindAsset(const std::string& path) const;
  size_t AssetCount() const { return m_assets.size(); }

 private:
  std::unordered_map<std::string, engine::Ref<engine::Object>> m_assets;
};

}  // namespace Lumora::GameFramework
