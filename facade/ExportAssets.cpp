// Exported types of the asset subsystem that exist so far: load priorities,
// the content-network addresses and the module callback types.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/CDNConfig.h"
#include "assets/LoadPriority.h"
#include "assets/ResourceRef.h"
#include "assets/SpriteSetter.h"
#include "assets/config/LoginLogoData.h"
#include "assets/config/QualityLevelState.h"
#include "engine/GameObject.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// The logo records, which have no exported type, as rows {lan = ..., logo = ...}.
using LogoRows = std::vector<std::map<std::string, std::string>>;
LogoRows RowsOf(const std::vector<LoginLogoData::LogoConfig>& config) {
  LogoRows rows;
  for (const auto& c : config) rows.push_back({{"lan", c.lan}, {"logo", c.logo}});
  return rows;
}
LogoRows ConfigOf(const LoginLogoData& d) { return RowsOf(d.Config); }
LogoRows ConfigRuOf(const LoginLogoData& d) { return RowsOf(d.Config_ru); }
// A copy: the held record goes when its asset does, a script may keep this.
std::shared_ptr<LoginLogoData> LogoInstance() {
  const LoginLogoData* held = LoginLogoData::Instance();
  return held ? std::make_shared<LoginLogoData>(*held) : nullptr;
}

}  // namespace

void ExportAssets(BinderTable& b) {
  b.Enum<LoadPriority>("LoadPriority", [](auto& e) {
    e.Value("HIGH", LoadPriority::HIGH).Value("NORMAL", LoadPriority::NORMAL).Value("LOWER", LoadPriority::LOWER);
  });
  b.Enum<QualitySettingLevel>("QualitySettingLevel", [](auto& e) {
    using Q = QualitySettingLevel;
    e.Value("VERY_LOW", Q::VERY_LOW).Value("LOW", Q::LOW).Value("MEDIUM", Q::MEDIUM).Value("HIGH", Q::HIGH);
    e.Value("VERY_HIGH", Q::VERY_HIGH).Value("CUSTOM", Q::CUSTOM);
  });

  b.StaticClass<CDNConfig>("Lumora.GameFramework.CDNConfig", [](auto& c) {
    c.template StaticField<&CDNConfig::CDNUrls>("CDNUrls")
        .template StaticField<&CDNConfig::CDNUrlsCount>("CDNUrlsCount")
        .template StaticField<&CDNConfig::lastSuccessIndex>("lastSuccessIndex")
        .template StaticField<&CDNConfig::isCDNSwitch>("isCDNSwitch")
        .template Method<&CDNConfig::GetCDNUrl>("GetCDNUrl")
        .template Method<&CDNConfig::SetCDNUrl>("SetCDNUrl");
  });

  // The instance (or nil) and the caller's value; the share of caches cleared.
  b.Delegate<void(engine::GameObject*, const std::any&)>("Lumora.GameFramework.ResourceModule.LoadHandler");
  b.Delegate<void(float)>("Lumora.GameFramework.CacheModule.ClearHandler");

  b.Class<SpriteSetter>("Lumora.GameFramework.SpriteSetter", [](auto& c) {
    c.template Field<&SpriteSetter::Target>("Target").template Method<&SpriteSetter::SetSpriteName>("SetSpriteName");
  });
  b.Class<ResourceRef>("Lumora.GameFramework.ResourceRef", [](auto& c) {
    c.template Field<&ResourceRef::Key>("Key").template Field<&ResourceRef::DontReleaseInDestroy>(
        "DontReleaseInDestroy");
  });
  b.Class<LoginLogoData>("Lumora.GameFramework.LoginLogoData", [](auto& c) {
    c.template StaticGetter<&LogoInstance>("Instance")
        .template Method<&LoginLogoData::GetLogo>("GetLogo")
        .template Getter<&ConfigOf>("Config")
        .template Getter<&ConfigRuOf>("Config_ru")
        .template Field<&LoginLogoData::Default_Logo>("Default_Logo");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
