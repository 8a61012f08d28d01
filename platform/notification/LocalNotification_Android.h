// Local notifications on the platform's notification service: one channel
// "Default", ids counted from 1 after each clear so that a notification
// never replaces an earlier one. The day-repeat flag is taken but one
// notification is sent; a time of day already past is still sent for
// today. Main thread only.
#pragma once

#include "platform/notification/LocalNotificationBace.h"

class LocalNotification_Android : public LocalNotificationBace {
 public:
  static constexpr const char* kChannelId = "Default";
  static constexpr const char* kSmallIcon = "gcm_small_icon";
  static constexpr const char* kLargeIcon = "gcm_big_icon";

  // Made on first use: registers the channel and listens for received
  // notifications on the service in use then.
  static LocalNotification_Android& Instance();
  // A fresh process: the next Instance() builds a new one.
  static void ResetForProcess();

  void AddNotificationDelay(const std::string& title, const std::string& message, int32_t second, bool isDayRepeat,
                            const std::string& intentData) override;
  // An hour outside 0..23 or a minute or second outside 0..59 is logged as
  // an error and schedules nothing.
  void AddNotificationTime(const std::string& title, const std::string& message, int32_t hour, int32_t minute,
                           int32_t second, bool isDayRepeat, const std::string& intentData) override;
  void ClearNotification() override;

 private:
  LocalNotification_Android();
  void Send(const std::string& title, const std::string& message, int64_t fireUnixMs, const std::string& intentData);
};
