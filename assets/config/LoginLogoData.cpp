/*
 * Looks up a login logo by language code in a config record that Instance provides or FromData
 * reads from JSON.
 */
#include "assets/config/LoginLogoData.h"

#include "assets/config/ConfigAssetInstance.h"

namespace Lumora::GameFramework {

void LoginLogoData::LogoConfig::Transfer(engine::Serializer& s) {
  s.Field("lan", lan);
  s.Field("logo", logo);
}

void LoginLogoData::Transfer(engine::Serializer& s) {
  s.Field("Config_ru", Config_ru);
  s.Field("Config", Config);
  s.Field("Default_Logo", Default_Logo);
}

LoginLogoData* LoginLogoData::Instance() { return ConfigAssetInstance<LoginLogoData>::Get(); }

void LoginLogoData::Reset() { ConfigAssetInstance<LoginLogoData>::Forget(); }

LoginLogoData LoginLogoData::FromData(const engine::Json& data) {
  LoginLogoData result;
  ReadRecord(data, result);
  return result;
}

std::string LoginLogoData::GetLogo(const std::string& lan) const {
  for (const LogoConfig& row : Config) {
    // A row with an empty logo is passed over, so a later row of the same language can still
    // supply one.
    if (row.lan == lan && !row.logo.empty()) return row.logo;
  }
  return Default_Logo;
}

}  // namespace Lumora::GameFramework
