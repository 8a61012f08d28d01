#include "boot/launch/NewLaunchBg.h"

#include "assets/AssetModule.h"
#include "assets/ResourceModule.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "core/GameConfig.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serializer.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

void NewLaunchBg::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ImgTitle", ImgTitle);
}

void NewLaunchBg::Awake() {
  ImageEx* title = ImgTitle.Get();
  const LoginLogoData* logos = LoginLogoData::Instance();
  if (title && logos) title->SetSpriteName(logos->GetLogo(GameConfig::Language));
}

std::string LaunchBackground::ChooseName(const std::string& countryCode, int64_t nowUnixSeconds) {
  const std::string stored = engine::PlayerPrefs::GetString(kPrefsKey, kDefaultName);
  const LaunchPrefabData* table = LaunchPrefabData::Instance();
  std::string name = table ? table->GetPrefabName(countryCode, GameConfig::Language, nowUnixSeconds) : std::string();
  return name.empty() ? stored : name;
}

engine::GameObject* LaunchBackground::Instantiate(engine::Transform* parent, const std::string& countryCode) {
  const int64_t now = engine::DateTime::UtcNow().ToUnixMilliseconds() / 1000;
  const std::string path = PathOf(ChooseName(countryCode, now));
  ResourceModule* resources = ResourceModule::Instance();
  AssetModule* assets = AssetModule::Instance();
  engine::GameObject* instance = nullptr;
  if (resources && assets && assets->IsGameAssetDownloaded(path)) instance = resources->Load(path, parent);
  if (!instance) {
    if (resources) instance = resources->Load(PathOf(kDefaultName), parent);
    engine::PlayerPrefs::SetString(kPrefsKey, kDefaultName);
  }
  return instance;
}

}  // namespace Lumora::GameFramework
