// The headless notification service: local time on the engine's clock, the
// schedule by id, cancelling and the received event's listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/notify/LocalNotifications.h"

namespace {

using engine::DateTime;
using engine::notify::HeadlessNotificationService;

// Drives the headless service directly: a test sets its local time, sends or injects, and reads
// back what the service recorded. Time moves only when the test calls Step, and each test reaches
// the one service through engine::notify::Headless(). That service is shared, so TearDown
// uninstalls it before the engine fixture goes down.
class LocalNotificationsTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    engine::notify::NotificationService::Uninstall();
    EngineTest::TearDown();
  }
};

TEST_F(LocalNotificationsTest, LocalTimeMovesWithTheEngineClock) {
  auto& service = engine::notify::Headless();
  service.SetLocalTime(DateTime::FromParts(2026, 1, 31, 23, 59, 59, 0, true));
  // 120 steps make two seconds, so 23:59:59 on 31 January must carry through day and month to
  // 00:00:01 on 1 February.
  Step(120);  // two seconds
  EXPECT_EQ(service.LocalNow(), DateTime::FromParts(2026, 2, 1, 0, 0, 1, 0, true));
}

TEST_F(LocalNotificationsTest, AnIdSentAgainReplacesItsNotification) {
  auto& service = engine::notify::Headless();
  service.SetLocalTime(DateTime::FromParts(2026, 5, 1, 12, 0, 0, 0, true));
  engine::notify::Notification n;
  n.title = "a";
  n.fireTime = DateTime::FromParts(2026, 5, 1, 13, 0, 0, 0, true);
  service.SendNotification(n, "Default", 4);
  n.title = "b";
  service.SendNotification(n, "Default", 4);
  service.SendNotification(n, "Default", 5);
  // Three sends leave two entries, as the second send under id 4 takes the first one's place.
  ASSERT_EQ(service.Notifications().size(), 2u);
  EXPECT_EQ(service.Notifications()[0].notification.title, "b");
  service.CancelAllNotifications();
  EXPECT_TRUE(service.Notifications().empty());
  EXPECT_EQ(service.CancelAllCalls(), 1);
}

TEST_F(LocalNotificationsTest, ReceivedListenersRunInOrderAndCanBeRemoved) {
  auto& service = engine::notify::Headless();
  std::vector<std::string> heard;
  // The returned handle is what RemoveReceivedListener needs later.
  const int first = service.AddReceivedListener([&](const std::string& d) { heard.push_back("1 " + d); });
  service.AddReceivedListener([&](const std::string& d) { heard.push_back("2 " + d); });
  service.InjectReceived("x");
  service.RemoveReceivedListener(first);
  service.InjectReceived("y");
  EXPECT_EQ(heard, (std::vector<std::string>{"1 x", "2 x", "2 y"}));
}

}  // namespace
