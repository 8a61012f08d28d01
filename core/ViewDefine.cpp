#include "core/ViewDefine.h"

namespace Lumora::GameFramework {

const std::map<ViewID, ViewInfo>& ViewDefine::ViewData() {
  static const std::map<ViewID, ViewInfo> data{
      {ViewID::PREPARE, {"PrepareView", "prepare/Prepare"}},
      {ViewID::NEW_TRANSITION, {"NewLaunchTransitionPanel", "transition/NewLaunchTransitionPanel"}},
      {ViewID::UPDATENOTICE, {"AppUpdateNoticeView", "notice/AppUpdateNoticePanel"}},
      {ViewID::MAINTAINNOTICE, {"MainTainNoticeView", "notice/MaintainNoticePanel"}},
  };
  return data;
}

}  // namespace Lumora::GameFramework
