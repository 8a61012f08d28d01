// LocalNotificationModule: local notifications. Registered by the module
// framework; for now it takes part in the module life cycle (ready once
// initialised) and keeps the notifications asked for, which this platform
// cannot show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class LocalNotificationModule : public Lumora::GameFramework::ModuleBase<LocalNotificationModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LocalNotificationModule")
 public:
  struct Scheduled {
    std::string title;
    std::string message;
    int32_t seconds = 0;
    bool isDayRepeat = false;
    // A daily time instead of a delay (AddNotificationTime): hour and minute, seconds above.
    bool atTime = false;
    int32_t hour = 0;
    int32_t minute = 0;
    std::string intentData;
  };

  // A notification shown after seconds.
  void AddNotificationDelay(const std::string& title, const std::string& message, int32_t seconds, bool isDayRepeat,
                            const std::string& intentData) {
    m_scheduled.push_back({title, message, seconds, isDayRepeat, false, 0, 0, intentData});
  }
  // A notification shown at hour:minute:second.
  void AddNotificationTime(const std::string& title, const std::string& message, int32_t hour, int32_t minute,
                           int32_t second, bool isDayRepeat, const std::string& intentData) {
    m_scheduled.push_back({title, message, second, isDayRepeat, true, hour, minute, intentData});
  }
  // Drops every scheduled notification.
  void ClearNotification() {
    m_scheduled.clear();
    ++m_clearCalls;
  }
  const std::vector<Scheduled>& ScheduledNotifications() const { return m_scheduled; }
  int ClearCalls() const { return m_clearCalls; }

 private:
  std::vector<Scheduled> m_scheduled;
  int m_clearCalls = 0;
};

}  // namespace Lumora::GameFramework
