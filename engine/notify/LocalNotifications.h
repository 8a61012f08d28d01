// The platform's local-notification service: channels, notifications sent
// with an explicit id for a local fire time, cancelling all of them, and an
// event for a received notification with its intent data. Nothing reaches
// the operating system here: the headless service keeps the schedule in
// memory. Main thread only.
//
// Index: NotificationChannel, Notification, NotificationService,
// HeadlessNotificationService.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/DateTime.h"

namespace engine::notify {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 0;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  int lockScreenVisibility = 0;
  std::vector<int64_t> vibrationPattern;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  DateTime fireTime;  // local time
  std::string intentData;
};

class NotificationService {
 public:
  using ReceivedHandler = std::function<void(const std::string& intentData)>;
  virtual ~NotificationService() = default;

  // The service in use; a headless one is made on first use.
  static NotificationService& Current();
  // Replaces the service in use (null: a fresh headless one on next use).
  template <typename T>
  static T& Install(std::unique_ptr<T> service) {
    T& ref = *service;
    InstallService(std::move(service));
    return ref;
  }
  static void Uninstall() { InstallService(nullptr); }

  // Registering a channel id again replaces its fields.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // A notification with an id already in use replaces that one.
  virtual void SendNotification(const Notification& notification, const std::string& channelId, int id) = 0;
  // Scheduled and shown ones alike.
  virtual void CancelAllNotifications() = 0;
  // The device's local time now.
  virtual DateTime LocalNow() const = 0;

  // Listeners of received notifications; the id is for removal.
  int AddReceivedListener(ReceivedHandler handler);
  void RemoveReceivedListener(int id);

 protected:
  // Raises the received event (listeners in the order added).
  void RaiseReceived(const std::string& intentData);

 private:
  static void InstallService(std::unique_ptr<NotificationService> service);
  std::vector<std::pair<int, ReceivedHandler>> m_received;
  int m_nextListener = 1;
};

// The schedule in memory, on the engine's clock: local time is a base that
// tests may set, moved on by the engine's real time since it was set (the
// system's local time at first use). A notification whose fire time has
// come is "shown" when the schedule is next read.
class HeadlessNotificationService : public NotificationService {
 public:
  enum class State { Scheduled, Shown };
  struct Entry {
    int id = 0;
    std::string channelId;
    Notification notification;
    State state = State::Scheduled;
  };

  HeadlessNotificationService();

  void RegisterChannel(const NotificationChannel& channel) override;
  void SendNotification(const Notification& notification, const std::string& channelId, int id) override;
  void CancelAllNotifications() override;
  DateTime LocalNow() const override;

  // Local time is this from now on, moving with the engine's clock.
  void SetLocalTime(const DateTime& local);
  // The schedule in the order sent, states brought up to date.
  const std::vector<Entry>& Notifications();
  const std::vector<NotificationChannel>& Channels() const { return m_channels; }
  // How often each operation was called.
  int ChannelRegistrations() const { return m_channelRegistrations; }
  int CancelAllCalls() const { return m_cancelAllCalls; }
  // The platform reports a received notification.
  void InjectReceived(const std::string& intentData) { RaiseReceived(intentData); }

 private:
  int64_t m_baseLocalMs = 0;  // local time at m_baseClock, as Unix milliseconds
  double m_baseClock = 0.0;
  std::vector<NotificationChannel> m_channels;
  std::vector<Entry> m_entries;
  int m_channelRegistrations = 0;
  int m_cancelAllCalls = 0;
};

// The headless service in use, installed when another one is.
HeadlessNotificationService& Headless();

}  // namespace engine::notify
