// Exported types of the lights: the day/night light with its static
// percent and speed, the day/night building group and the building lights.
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/DayNightBuilding.h"
#include "render/lights/DayNightLight.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportLights(BinderTable& b) {
  b.Class<DayNightLight>("Lumora.GameFramework.DayNightLight", [](auto& c) {
    using L = DayNightLight;
    c.template Field<&L::TweenTime>("TweenTime")
        .template Field<&L::Anims>("Anims")
        .template StaticField<&L::Percent>("Percent")
        .template StaticField<&L::Speed>("Speed")
        .template StaticGetter<&L::Instance>("Instance")
        .template Method<&L::SetDayNightPercent>("SetDayNightPercent")
        .template Method<&L::SetDayNightSpeed>("SetDayNightSpeed")
        .template Method<&L::Register>("Register")
        .template Method<&L::UnRegister>("UnRegister")
        .template Method<&L::SetPercent>("SetPercent")
        .template Method<&L::SetSpeed>("SetSpeed")
        .template Getter<&L::CurrentPercent>("CurrentPercent");
  });
  b.Class<DayNightBuilding>("Lumora.GameFramework.DayNightBuilding", [](auto& c) {
    using D = DayNightBuilding;
    c.template Method<&D::SetEnableLightOn>("SetEnableLightOn").template Method<&D::SetLightOn>("SetLightOn");
  });
  b.Class<BuildingWithLighting>("Lumora.GameFramework.BuildingWithLighting", [](auto& c) {
    using B = BuildingWithLighting;
    c.template StaticField<&B::DefaultLayer>("DefaultLayer")
        .template Method<&B::SetEnableLightOn>("SetEnableLightOn")
        .template Method<&B::SetLightOn>("SetLightOn");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
