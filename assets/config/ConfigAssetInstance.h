// The configuration assets that hold a static instance (the tuning asset,
// the named curves, the launch backgrounds, the login logos): the record of
// the data asset at T::kAssetPath, loaded through the loading interface on
// first access (synchronously, at normal priority) and loaded again once the
// held asset was destroyed (its bundle unloaded). The asset's bundle count is
// kept for as long as the asset is held. T reads itself from the asset with
// a static FromData(const engine::Json&). Main thread.
#pragma once

#include <memory>
#include <string>

#include "assets/LoadModule.h"
#include "core/RegisteredModule.h"
#include "engine/Asset.h"

namespace Lumora::GameFramework {

template <typename T>
class ConfigAssetInstance {
 public:
  // The held record; null while nothing was delivered (tried again on the
  // next access). Without a registered loading module nothing is loaded.
  static T* Get() {
    if (ms_record && ms_fromAsset && !ms_asset) Forget();  // the asset was destroyed
    if (ms_record) return ms_record.get();
    LoadModule* loads = FindRegisteredModule<LoadModule>();
    if (!loads) return nullptr;
    engine::DataAsset* delivered = nullptr;
    loads->LoadAsset<engine::DataAsset>(
        T::kAssetPath, [&delivered](engine::DataAsset* asset) { delivered = asset; }, false, LoadPriority::NORMAL,
        true);
    if (!delivered) return nullptr;
    ms_record = std::make_unique<T>(T::FromData(delivered->data()));
    ms_asset = delivered;
    ms_fromAsset = true;
    return ms_record.get();
  }
  // Holds a record that no asset backs (tests, tools) until Forget.
  static void Set(std::unique_ptr<T> record) {
    ms_record = std::move(record);
    ms_asset.Reset();
    ms_fromAsset = false;
  }
  // Drops the record (the asset's count stays with its bundle entry).
  static void Forget() {
    ms_record.reset();
    ms_asset.Reset();
    ms_fromAsset = false;
  }
  // The asset the record came from; null when none or destroyed.
  static engine::DataAsset* Asset() { return ms_asset.Get(); }

 private:
  static inline std::unique_ptr<T> ms_record;
  static inline engine::Ref<engine::DataAsset> ms_asset;
  static inline bool ms_fromAsset = false;
};

}  // namespace Lumora::GameFramework
