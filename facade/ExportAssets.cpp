// Exported types of the asset subsystem that exist so far: load priorities,
// the content-network addresses and the module callback types.
#include <any>
#include <string>

#include "assets/CDNConfig.h"
#include "assets/LoadPriority.h"
#include "assets/config/QualityLevelState.h"
#include "engine/GameObject.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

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
}

}  // namespace Lumora::GameFramework::LuaExport
