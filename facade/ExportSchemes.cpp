// Exported types of the scheme presets and the layout helpers: the scheme
// controllers' base and manager, the rectangle and offset controllers and
// the colour group.
#include <string>
#include <vector>

#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/RectTransformController.h"
#include "ui/RectTransformOffsetController.h"
#include "ui/SchemeControllerBase.h"
#include "ui/SchemeControllerManager.h"
#include "ui/UIColorGroup.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

std::vector<SchemeControllerDataBase*> DatasOf(const SchemeControllerBase& c) {
  return const_cast<SchemeControllerBase&>(c).Datas();
}

}  // namespace

void ExportSchemes(BinderTable& b) {
  b.Class<SchemeControllerBase>("SchemeControllerBase", [](auto& c) {
    using S = SchemeControllerBase;
    c.template Method<static_cast<void (S::*)(int)>(&S::ApplyScheme)>("ApplyScheme")
        .template Method<static_cast<void (S::*)(int, bool)>(&S::ApplyScheme)>("ApplyScheme")
        .template Method<&S::ApplySchemeByKey>("ApplySchemeByKey")
        .template Method<&S::Initialize>("Initialize")
        .template Getter<&DatasOf>("Datas");
  });

  b.Class<SchemeControllerManager>("SchemeControllerManager", [](auto& c) {
    using M = SchemeControllerManager;
    c.template Method<&M::SwitchScheme>("SwitchScheme")
        .template Method<&M::ApplySchemeByKey>("ApplySchemeByKey")
        .template Field<&M::schemeControllers>("schemeControllers");
  });

  b.Class<RectTransformController>("RectTransformController", [](auto& c) {
    using R = RectTransformController;
    c.template Method<&R::SetByIndex>("SetByIndex")
        .template Method<&R::EditorSet>("EditorSet")
        .template Method<&R::Flip>("Flip");
  });

  b.Class<RectTransformOffsetController>("RectTransformOffsetController", [](auto& c) {
    using R = RectTransformOffsetController;
    c.template Method<&R::SetOffset>("SetOffset").template Method<&R::Flip>("Flip");
  });

  b.Class<UIColorGroup>("UIColorGroup", [](auto& c) {
    using U = UIColorGroup;
    c.template Method<static_cast<void (U::*)(const engine::Color&)>(&U::SetColor)>("SetColor")
        .template Method<static_cast<void (U::*)(float, float, float, float)>(&U::SetColor)>("SetColor")
        .template Method<&U::SetWhiteColor>("SetWhiteColor")
        .template Method<&U::Reset>("Reset");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
