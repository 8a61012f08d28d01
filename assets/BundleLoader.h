// BundleLoader: one bundle file. Finds the bundle's record through the asset
// tables (a patch file wins), opens the file at the record's name-derived
// offset, or has a protected configuration bundle decrypted into a temporary
// file first (SecureBundleLoader), and diagnoses a bundle that does not open:
// a damaged download goes to the corrupt list, and an asynchronous failure
// of a sound file gets one synchronous retry. Result:
// std::shared_ptr<engine::AssetBundle>, empty when missing or not opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/Loader.h"

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
}  // namespace engine

namespace Lumora::GameFramework {

class AssetDataInfo;

class BundleLoader final : public Loader {
 public:
  BundleLoader() : Loader(LoaderType::BUNDLE) {}
  ~BundleLoader() override;

  void Load(bool async) override;
  // Forces the open in flight to finish and closes what it opened.
  void CancelLoad() override;
  void Reset() override;

 private:
  // Deletes an earlier temporary copy, then decides where to open from.
  bool TryPrepareLoadPath(const std::shared_ptr<AssetDataInfo>& record, std::string& loadPath,
                          uint64_t& loadOffset);
  // Prepares and opens at once; the temporary copy is deleted afterwards.
  std::shared_ptr<engine::AssetBundle> OpenNow(const std::shared_ptr<AssetDataInfo>& record);
  void OnBundleCompleted(std::shared_ptr<engine::AssetBundle> bundle);
  std::shared_ptr<engine::AssetBundle> ReportCorruptAsset();
  void ImmediateFinish(std::shared_ptr<engine::AssetBundle> bundle);
  void DeleteTemporaryFile();
  void DropRequest();

  std::shared_ptr<engine::AssetBundleCreateRequest> m_request;
  std::string m_secureTemporaryPath;
};

}  // namespace Lumora::GameFramework
