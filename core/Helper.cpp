#include "core/Helper.h"

#include "core/FileHelper.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

bool Helper::IsTimeUp(float& lastTime, float stepTime) {
  const float now = engine::Time::RealtimeSinceStartup();
  if (now - lastTime < stepTime) return false;
  lastTime = now;
  return true;
}

const engine::TypeInfo* Helper::FindTypeInDomain(const std::string& fullName) {
  return engine::TypeDomain::Find(fullName);
}

std::string Helper::CopyToPersistent(const std::string& name) {
  const std::optional<AssetFileLocation> file = locateAssetFile ? locateAssetFile(name) : std::nullopt;
  if (!file) return {};
  const std::string& path = file->persistentPath;
  if (!file->builtIn || FileHelper::IsFileExist(path)) return path;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (FileHelper::CopyAssetsFileTo(file->streamingPath, path)) break;
  }
  return path;
}

}  // namespace Lumora::GameFramework
