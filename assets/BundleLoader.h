// BundleLoader: one bundle file. Finds the bundle's record through the asset
// tables (a patch file wins), opens the file at the record's name-derived
// offset, or has a protected configuration bundle deciphered into memory
// first (SecureBundleLoader) and opens it from there, and diagnoses a bundle
// that does not open: a damaged download goes to the corrupt list, and an
// asynchronous failure of a sound file gets one synchronous retry. Result:
// std::shared_ptr<engine::AssetBundle>, empty when missing or not opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/Loader.h"
#include "engine/RequestOwner.h"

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
  // Where the bundle opens from: a file at an offset, or deciphered bytes
  // (which the engine's memory bundle takes and zeroes).
  struct Source {
    ~Source();  // zeroes bytes that were not handed on
    std::string path;
    uint64_t offset = 0;
    std::vector<uint8_t> plainBytes;
  };
  static bool TryPrepareLoadPath(const std::shared_ptr<AssetDataInfo>& record, Source& source);
  // Prepares and opens at once.
  static std::shared_ptr<engine::AssetBundle> OpenNow(const std::shared_ptr<AssetDataInfo>& record);
  void OnBundleCompleted(std::shared_ptr<engine::AssetBundle> bundle);
  std::shared_ptr<engine::AssetBundle> ReportCorruptAsset();
  void ImmediateFinish(std::shared_ptr<engine::AssetBundle> bundle);

  engine::RequestOwner<engine::AssetBundleCreateRequest> m_request;
};

}  // namespace Lumora::GameFramework
