#include "platform/notification/LocalNotificationModule.h"

#include "lua/LuaEventMgr.h"
#include "platform/notification/LocalNotification_Android.h"

namespace Lumora::GameFramework {

LocalNotificationModule::LocalNotificationModule() {
  notification = &LocalNotification_Android::Instance();
  // Each start begins with nothing pending from an earlier run.
  notification->ClearNotification();
  notification->OnNotificationReceived = [](const std::string& intentData) {
    LuaEventMgr::Instance().CallFunc(LuaEventDefine::NOTIFICATION_LOCAL_RECEIVED, intentData);
  };
}

}  // namespace Lumora::GameFramework
