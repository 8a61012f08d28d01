/*
 * Keeps the notification service in use in one static slot and implements the in-memory one that
 * fills the slot when it is empty. The headless service stores a base local time together with the
 * engine clock reading at that moment, and derives the current time from both. Entries are stored
 * as Scheduled and turn Shown only when Notifications is read.
 */
#include "engine/notify/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine::notify {

namespace {
std::unique_ptr<NotificationService>& Slot() {
  static std::unique_ptr<NotificationService> service;
  return service;
}
}  // namespace

NotificationService& NotificationService::Current() {
  if (!Slot()) Slot() = std::make_unique<HeadlessNotificationService>();
  return *Slot();
}

// The previous service is destroyed here along with its listeners, so references from Current and
// listener ids do not carry over.
void NotificationService::InstallService(std::unique_ptr<NotificationService> service) {
  Slot() = std::move(service);
}

int NotificationService::AddReceivedListener(ReceivedHandler handler) {
  // An empty handler still uses up an id; removing that id later simply matches nothing.
  const int id = m_nextListener++;
  if (handler) m_received.emplace_back(id, std::move(handler));
  return id;
}

void NotificationService::RemoveReceivedListener(int id) {
  std::erase_if(m_received, [id](const auto& entry) { return entry.first == id; });
}

void NotificationService::RaiseReceived(const std::string& intentData) {
  // Walking a copy lets a handler add or remove listeners; one removed meanwhile still runs in
  // this round.
  const auto listeners = m_received;
  for (const auto& [id, handler] : listeners) handler(intentData);
}

HeadlessNotificationService::HeadlessNotificationService() { SetLocalTime(DateTime::Now()); }

void HeadlessNotificationService::SetLocalTime(const DateTime& local) {
  DateTime asLocal = local;
  // Fire times get the same local flag in SendNotification, so both sides of the comparison
  // convert alike.
  asLocal.local = true;
  m_baseLocalMs = asLocal.ToUnixMilliseconds();
  m_baseClock = Time::RealtimeSinceStartupAsDouble();
}

DateTime HeadlessNotificationService::LocalNow() const {
  const double elapsed = Time::RealtimeSinceStartupAsDouble() - m_baseClock;
  // With a base of 1000000 ms and 2.5 s elapsed, the result is 1002500 ms.
  return DateTime::FromUnixMilliseconds(m_baseLocalMs + static_cast<int64_t>(std::llround(elapsed * 1000.0)), true);
}

void HeadlessNotificationService::RegisterChannel(const NotificationChannel& channel) {
  ++m_channelRegistrations;
  auto it = std::find_if(m_channels.begin(), m_channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != m_channels.end()) {
    *it = channel;
  } else {
    m_channels.push_back(channel);
  }
}

void HeadlessNotificationService::SendNotification(const Notification& notification, const std::string& channelId,
                                                   int id) {
  Entry entry{id, channelId, notification, State::Scheduled};
  entry.notification.fireTime.local = true;
  // A replacement keeps the old entry's place in the list and starts as Scheduled, even if the old
  // one was Shown.
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
  if (it != m_entries.end()) {
    *it = std::move(entry);
  } else {
    m_entries.push_back(std::move(entry));
  }
}

void HeadlessNotificationService::CancelAllNotifications() {
  ++m_cancelAllCalls;
  m_entries.clear();
}

const std::vector<HeadlessNotificationService::Entry>& HeadlessNotificationService::Notifications() {
  const int64_t now = LocalNow().ToUnixMilliseconds();
  for (Entry& e : m_entries) {
    // A fire time equal to now counts as come. Shown entries stay Shown even if SetLocalTime moves
    // the clock back.
    if (e.state == State::Scheduled && e.notification.fireTime.ToUnixMilliseconds() <= now) e.state = State::Shown;
  }
  return m_entries;
}

HeadlessNotificationService& Headless() {
  if (auto* headless = dynamic_cast<HeadlessNotificationService*>(&NotificationService::Current())) return *headless;
  return NotificationService::Install(std::make_unique<HeadlessNotificationService>());
}

}  // namespace engine::notify
