#include "platform/notification/LocalNotification_Android.h"

#include <fmt/format.h>

#include <memory>

#include "engine/Log.h"
#include "engine/notify/LocalNotifications.h"

namespace {

std::unique_ptr<LocalNotification_Android>& Slot() {
  static std::unique_ptr<LocalNotification_Android> instance;
  return instance;
}

}  // namespace

LocalNotification_Android& LocalNotification_Android::Instance() {
  if (!Slot()) Slot().reset(new LocalNotification_Android());
  return *Slot();
}

void LocalNotification_Android::ResetForProcess() { Slot().reset(); }

LocalNotification_Android::LocalNotification_Android() {
  engine::notify::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 3;
  auto& service = engine::notify::NotificationService::Current();
  service.RegisterChannel(channel);
  // The subscription lasts for the process, as the instance does.
  service.AddReceivedListener([](const std::string& intentData) {
    if (!Slot()) return;
    if (Slot()->OnNotificationReceived) Slot()->OnNotificationReceived(intentData);
  });
}

void LocalNotification_Android::Send(const std::string& title, const std::string& message, int64_t fireUnixMs,
                                     const std::string& intentData) {
  engine::notify::Notification n;
  n.title = title;
  n.text = message;
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireTime = engine::DateTime::FromUnixMilliseconds(fireUnixMs, true);
  n.intentData = intentData;
  maxId += 1;
  engine::notify::NotificationService::Current().SendNotification(n, kChannelId, maxId);
}

void LocalNotification_Android::AddNotificationDelay(const std::string& title, const std::string& message,
                                                     int32_t second, bool /*isDayRepeat*/,
                                                     const std::string& intentData) {
  const int64_t now = engine::notify::NotificationService::Current().LocalNow().ToUnixMilliseconds();
  Send(title, message, now + static_cast<int64_t>(second) * 1000, intentData);
}

void LocalNotification_Android::AddNotificationTime(const std::string& title, const std::string& message,
                                                    int32_t hour, int32_t minute, int32_t second,
                                                    bool /*isDayRepeat*/, const std::string& intentData) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    engine::Debug::LogError(
        fmt::format("LocalNotification: time of day {}:{}:{} is out of range; nothing scheduled", hour, minute, second));
    return;
  }
  const engine::DateTime today = engine::notify::NotificationService::Current().LocalNow();
  const engine::DateTime at =
      engine::DateTime::FromParts(today.year, today.month, today.day, hour, minute, second, 0, true);
  Send(title, message, at.ToUnixMilliseconds(), intentData);
}

void LocalNotification_Android::ClearNotification() {
  engine::notify::NotificationService::Current().CancelAllNotifications();
  maxId = 0;
}
