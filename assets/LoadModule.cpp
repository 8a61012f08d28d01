#include "assets/LoadModule.h"

#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "assets/AssetBundleHelper.h"
#include "assets/AssetDataInfo.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {

void LoadModule::LoadBundle(const std::string& path, CallbackDefine::LoadHandler onLoaded, std::any param, bool,
                            LoadPriority) {
  const std::string name = AssetBundleHelper::ToRealPath(path);
  const std::filesystem::path file =
      std::filesystem::path(engine::Application::StreamingAssetsPath()) / AssetBundleHelper::GetAssetBundleNameWithExtension(name, true);
  std::shared_ptr<engine::AssetBundle> bundle;
  if (std::filesystem::exists(file)) {
    std::string error;
    bundle = engine::AssetBundle::LoadFromFile(file.string(), AssetDataInfo::CalcOffsetFromString(name), &error);
    if (!bundle) engine::Debug::LogError(fmt::format("bundle '{}' could not be opened: {}", name, error));
  }
  if (onLoaded) onLoaded(bundle ? std::any(bundle) : std::any{}, param);
}

}  // namespace Lumora::GameFramework
