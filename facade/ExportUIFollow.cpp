// Exported world-following UI and the screen monitor: CityUIFollow,
// WorldUIFollow, UIFollowModelController and ScreenResolutionMonitor.
#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/ScreenAdaptation.h"
#include "ui/UIFollow.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportUIFollow(BinderTable& b) {
  b.Class<CityUIFollow>("CityUIFollow", [](auto& c) {
    c.template Method<&CityUIFollow::Init>("Init")
        .template Method<&CityUIFollow::SetFollow>("SetFollow")
        .template Method<&CityUIFollow::Stop>("Stop")
        .template Method<&CityUIFollow::SetOffset>("SetOffset");
  });
  b.Class<WorldUIFollow>("WorldUIFollow", [](auto& c) {
    c.template Method<&WorldUIFollow::Init>("Init")
        .template Method<&WorldUIFollow::SetFollow>("SetFollow")
        .template Method<&WorldUIFollow::Stop>("Stop")
        .template Method<&WorldUIFollow::SetOffset>("SetOffset")
        .template Field<&WorldUIFollow::Offset>("Offset")
        .template Field<&WorldUIFollow::m_isRestZ>("m_isRestZ")
        .template Field<&WorldUIFollow::m_isFollow>("m_isFollow")
        .template Field<&WorldUIFollow::m_followTarget>("m_followTarget");
  });
  b.Class<UIFollowModelController>("UIFollowModelController", [](auto& c) {
    c.template Method<&UIFollowModelController::Active>("Active")
        .template Method<&UIFollowModelController::SetActive>("SetActive");
  });
  b.Class<ScreenResolutionMonitor>("ScreenResolutionMonitor", [](auto& c) {
    c.template Field<&ScreenResolutionMonitor::referenceResolution>("referenceResolution")
        .template Field<&ScreenResolutionMonitor::maxNotchHeight>("maxNotchHeight")
        .template Method<&ScreenResolutionMonitor::CheckScreenResolution>("CheckScreenResolution");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
