#include "core/Helper.h"

#include "assets/AssetModule.h"
#include "core/FileHelper.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

bool Helper::IsTimeUp(float& lastTime, float stepTime) {
  const float now = engine::Time::RealtimeSinceStartup();
  if (now - lastTime < stepTime) return false;
  lastTime = now;
  return true;
}

std::string Helper::CopyToPersistent(const std::string& name) {
  AssetModule* assets = AssetModule::Instance();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->SearchAsset(name, info)) return {};
  const std::string path = info->GetPersistentDataPath();
  if (info->status != AssetStatus::BUILT_IN || FileHelper::IsFileExist(path)) return path;
  const std::string source = info->GetStreamingAssetsPath();
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (FileHelper::CopyAssetsFileTo(source, path)) break;
  }
  return path;
}

}  // namespace Lumora::GameFramework
