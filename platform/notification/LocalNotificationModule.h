// LocalNotificationModule: notifications the game schedules on the device
// for itself. Built by the module registry: it cancels what an earlier run
// left scheduled and raises Lua event 10 with the intent data of a received
// notification. Ready once initialised.
#pragma once

#include <cstdint>
#include <string>

#include "core/ModuleBase.h"
#include "platform/notification/LocalNotificationBace.h"

namespace Lumora::GameFramework {

class LocalNotificationModule : public Lumora::GameFramework::ModuleBase<LocalNotificationModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LocalNotificationModule")
 public:
  LocalNotificationModule();

  // The platform implementation; not owned.
  LocalNotificationBace* notification = nullptr;

  void AddNotificationDelay(const std::string& title, const std::string& message, int32_t second, bool isDayRepeat,
                            const std::string& intentData) {
    notification->AddNotificationDelay(title, message, second, isDayRepeat, intentData);
  }
  void AddNotificationTime(const std::string& title, const std::string& message, int32_t hour, int32_t minute,
                           int32_t second, bool isDayRepeat, const std::string& intentData) {
    notification->AddNotificationTime(title, message, hour, minute, second, isDayRepeat, intentData);
  }
  void ClearNotification() { notification->ClearNotification(); }
};

}  // namespace Lumora::GameFramework
