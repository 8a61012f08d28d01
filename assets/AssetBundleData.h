// AssetBundleData: the asset-to-bundle table as the bundle manager asks it:
// which bundle holds an asset path, which bundles a bundle needs, whether a
// bundle is listed. AssetBundleContentData is the kind that reads it.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Lumora::GameFramework {

class AssetBundleData {
 public:
  virtual ~AssetBundleData() = default;

  // Stores the callback run when the table has been read.
  virtual void Init(std::function<void()> onInitCompleted) { m_onInitCompleted = std::move(onInitCompleted); }
  // Empties the asset map; not read any more.
  virtual void Clear() {
    m_assets.clear();
    IsInit = false;
  }
  virtual bool Contains(const std::string& abName) const = 0;
  // The names of every bundle the bundle needs (empty for an unlisted one).
  virtual const std::vector<std::string>& GetAllDependencies(const std::string& abName) = 0;

  // The bundle of the asset path as given, else of the path lower-cased.
  bool FindAssetBundle(const std::string& assetName, std::string& abName) const;
  bool ContainsKey(const std::string& assetName) const { return m_assets.count(assetName) != 0; }
  void OnInitCompleted() {
    if (m_onInitCompleted) m_onInitCompleted();
  }
  size_t AssetCount() const { return m_assets.size(); }

  // The table has been read (it may be empty).
  bool IsInit = false;

 protected:
  std::unordered_map<std::string, std::string> m_assets;  // asset path to bundle name
  std::function<void()> m_onInitCompleted;
};

}  // namespace Lumora::GameFramework
