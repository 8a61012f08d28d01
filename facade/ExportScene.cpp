// Exported types of the small scene components: sprite directions and
// switching, the screen snow, the tiling setters, the material setter and
// the raw image's click pass-through.
#include <string>

#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "render/scene/MaterialSetter.h"
#include "render/scene/ParticleTextureController.h"
#include "render/scene/RawImageClickController.h"
#include "render/scene/SimpleSpriteController.h"
#include "render/scene/Snow.h"
#include "render/scene/SpriteDirect.h"
#include "render/scene/TilingPropertySetter.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportScene(BinderTable& b) {
  b.Class<SpriteDirect>("SpriteDirect", [](auto& c) {
    c.template Method<&SpriteDirect::SetDirect>("SetDirect")
        .template Method<&SpriteDirect::SetState>("SetState")
        .template Method<&SpriteDirect::GetCount>("GetCount")
        .template Method<&SpriteDirect::SetAcitve>("SetAcitve");
  });
  b.Class<SimpleSpriteController>("SimpleSpriteController", [](auto& c) {
    using S = SimpleSpriteController;
    c.template Method<static_cast<void (S::*)(int)>(&S::SetSprite)>("SetSprite")
        .template Method<static_cast<void (S::*)(const std::string&)>(&S::SetSprite)>("SetSprite");
  });
  b.Class<Snow>("Snow", [](auto& c) {
    c.template Field<&Snow::SCShader>("SCShader")
        .template Field<&Snow::TimeX>("TimeX")
        .template Field<&Snow::Threshold>("Threshold")
        .template Field<&Snow::Size>("Size")
        .template Field<&Snow::Speed>("Speed")
        .template Field<&Snow::Gradient>("Gradient")
        .template StaticField<&Snow::ChangeThreshold>("ChangeThreshold")
        .template StaticField<&Snow::ChangeSize>("ChangeSize")
        .template StaticField<&Snow::ChangeSpeed>("ChangeSpeed")
        .template StaticField<&Snow::ChangeGradient>("ChangeGradient")
        .template Method<&Snow::OnValidate>("OnValidate");
  });
  b.Class<TilingPropertySetter>("TilingPropertySetter", [](auto& c) {
    using T = TilingPropertySetter;
    c.template Field<&T::render>("render")
        .template Field<&T::tilingPropertyName>("tilingPropertyName")
        .template Field<&T::enabledTilingX>("enabledTilingX")
        .template Field<&T::enabledTilingY>("enabledTilingY")
        .template Field<&T::enabledOffsetX>("enabledOffsetX")
        .template Field<&T::enabledOffsetY>("enabledOffsetY")
        .template Field<&T::isEnableSet>("isEnableSet")
        .template Field<&T::defaultST>("defaultST")
        .template Field<&T::targetST>("targetST")
        .template Method<&T::SetTilingX>("SetTilingX")
        .template Method<&T::SetTilingY>("SetTilingY")
        .template Method<&T::SetOffsetX>("SetOffsetX")
        .template Method<&T::SetOffsetY>("SetOffsetY")
        .template Method<&T::GetTilingX>("GetTilingX")
        .template Method<&T::GetTilingY>("GetTilingY")
        .template Method<&T::GetOffsetX>("GetOffsetX")
        .template Method<&T::GetOffsetY>("GetOffsetY")
        .template Method<&T::GetDefaultST>("GetDefaultST")
        .template Method<&T::CheckInit>("CheckInit")
        .template Method<&T::UpdateProperties>("UpdateProperties")
        .template Method<&T::ResetProperties>("ResetProperties")
        .template Method<&T::CollectProperties>("CollectProperties");
  });
  b.Class<ParticleTextureController>("ParticleTextureController", [](auto& c) {
    using P = ParticleTextureController;
    c.template Field<&P::tilingPropertyName>("tilingPropertyName")
        .template Method<&P::SetPropertyName>("SetPropertyName")
        .template Method<&P::CheckPropertySetter>("CheckPropertySetter")
        .template Method<&P::SetTilingScaleX>("SetTilingScaleX")
        .template Method<&P::SetTilingScaleY>("SetTilingScaleY");
  });
  b.Class<MaterialSetter>("Lumora.GameFramework.MaterialSetter", [](auto& c) {
    using M = MaterialSetter;
    c.template Field<&M::Target>("Target")
        .template Method<&M::SetMaterial>("SetMaterial")
        .template Method<&M::AddMaterial>("AddMaterial")
        .template Method<&M::RemoveMaterial>("RemoveMaterial")
        .template Method<&M::Reset>("Reset");
  });
  b.Class<RawImageClickController>("Lumora.GameFramework.RawImageClickController", [](auto& c) {
    using R = RawImageClickController;
    c.template Method<&R::SetCamera>("SetCamera")
        .template Method<&R::AddGraphicsRaycaster>("AddGraphicsRaycaster")
        .template Method<&R::RemoveGraphicsRaycaster>("RemoveGraphicsRaycaster")
        .template Method<&R::ClearGraphicsRaycasters>("ClearGraphicsRaycasters")
        .template Method<&R::WorldPositionToLocalPosition>("WorldPositionToLocalPosition")
        .template Method<&R::OnPointerClick>("OnPointerClick")
        .template Method<&R::OnPointerDown>("OnPointerDown")
        .template Method<&R::OnPointerUp>("OnPointerUp");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
