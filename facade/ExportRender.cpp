// Exported types of rendering: the post-process effect contract and the
// split layer's fields, the blur switch and the screen-capture blurs.
#include "luabind/ClassBuilder.h"
#include "facade/Exports.h"
#include "render/postprocess/IPostProcess.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/PostProcessSplitLayer.h"
#include "render/postprocess/CaptureScreenDualKawaseBlurImage.h"
#include "render/postprocess/QualityManager.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportRender(BinderTable& b) {
  b.Class<IPostProcess>("IPostProcess", [](auto& c) {
    using P = IPostProcess;
    c.template Field<&P::Title>("Title")
        .template Field<&P::Enable>("Enable")
        .template Field<&P::LastEnable>("LastEnable")
        .template Field<&P::Display>("Display")
        .template Field<&P::Weight>("Weight")
        .template Field<&P::Propertys>("Propertys")
        .template Method<&P::Init>("Init")
        .template Method<&P::OnPreCull>("OnPreCull")
        .template Method<&P::OnPostRender>("OnPostRender")
        .template Method<&P::Update>("Update")
        .template Method<&P::GUIMessage>("GUIMessage")
        .template Method<&P::DoEnable>("DoEnable")
        .template Method<&P::DoDisable>("DoDisable");
  });
  b.Class<PostProcessSplitLayer>("PostProcessSplitLayer", [](auto& c) {
    using S = PostProcessSplitLayer;
    c.template Field<&S::splitLayerMask>("splitLayerMask")
        .template Field<&S::splitOutputMaterial>("splitOutputMaterial")
        .template Field<&S::excludeOcclusionMask>("excludeOcclusionMask");
  });
  b.Class<QualityManager>("QualityManager", [](auto& c) {
    using Q = QualityManager;
    c.template Getter<&Q::IsSupportIEffect>("IsSupportIEffect")
        .template Method<&Q::SetBlurParams>("SetBlurParams")
        .template Method<&Q::ShowBlurEffect>("ShowBlurEffect")
        .template Method<&Q::HideBlurEffect>("HideBlurEffect");
  });
  b.Class<CaptureScreenBlurImage>("CaptureScreenBlurImage", [](auto& c) {
    using C = CaptureScreenBlurImage;
    c.template Field<&C::downSamplingScale>("downSamplingScale")
        .template Method<&C::CaptureBlur>("CaptureBlur")
        .template Method<&C::Release>("Release");
  });
  b.Class<CaptureScreenDualKawaseBlurImage>("CaptureScreenDualKawaseBlurImage", [](auto& c) {
    using K = CaptureScreenDualKawaseBlurImage;
    c.template Field<&K::iteration>("iteration").template Field<&K::blurRadius>("blurRadius");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
