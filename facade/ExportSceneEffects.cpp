// Exported types of the material and render-settings marks, the material
// property modifier and the hot-map effect.
#include <memory>
#include <string>

#include "luabind/ClassBuilder.h"
#include "engine/render/RenderTexture.h"
#include "facade/Exports.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/scene/MaterialPropertyModifier.h"
#include "render/scene/RenderMark.h"
#include "render/scene/RenderSettingsController.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportSceneEffects(BinderTable& b) {
  b.Class<RenderSettingsController>("RenderSettingsController", [](auto& c) {
    using R = RenderSettingsController;
    c.template Field<&R::isStartApply>("isStartApply")
        .template Field<&R::renderSettingsData>("renderSettingsData")
        .template Getter<&R::OriginRenderSettingsData>("OriginRenderSettingsData")
        .template Method<&R::ApplyRenderSettings>("ApplyRenderSettings")
        .template Method<&R::RestoreRenderSettings>("RestoreRenderSettings")
        .template Method<&R::SaveCurrentRenderSettings>("SaveCurrentRenderSettings")
        .template Method<&R::CopyOriginRenderSettingsData>("CopyOriginRenderSettingsData");
  });
  b.Class<MaterialPropertyModifier>("MaterialPropertyModifier", [](auto& c) {
    c.template Method<&MaterialPropertyModifier::ApplyBgGroupIndex>("ApplyBgGroupIndex");
  });
  b.Class<RenderMark>("RenderMark", [](auto& c) { c.template Method<&RenderMark::SetGray>("SetGray"); });
  b.Class<TdHotmap>("TdHotmap", [](auto& c) {
    using H = TdHotmap;
    c.template Method<&H::Init>("Init")
        .template Method<&H::DoEnable>("DoEnable")
        .template Method<&H::DoDisable>("DoDisable")
        .template Method<&H::OnRenderHandle>("OnRenderHandle")
        .template Field<&H::m_lerp>("m_lerp")
        .template Field<&H::m_brightness>("m_brightness");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
