// Local notifications on the headless notification service: the channel,
// the ids, the clear at start-up, the time of day and the received event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/notify/LocalNotifications.h"
#include "platform/notification/LocalNotificationModule.h"
#include "platform/notification/LocalNotification_Android.h"

namespace {

using engine::DateTime;
using engine::notify::HeadlessNotificationService;
using Lumora::GameFramework::LocalNotificationModule;

class LocalNotificationTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    service = &engine::notify::Headless();
    service->SetLocalTime(DateTime::FromParts(2026, 3, 14, 10, 0, 0, 0, true));
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& e : service->Notifications()) ids.push_back(e.id);
    return ids;
  }
  HeadlessNotificationService* service = nullptr;
};

TEST_F(LocalNotificationTest, IdsCountFromOneAfterEachClear) {
  LocalNotificationModule module;
  module.AddNotificationDelay("t", "m", 60, false, "a");
  module.AddNotificationDelay("t", "m", 120, false, "b");
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(module.notification->maxId, 2);
  module.ClearNotification();
  EXPECT_TRUE(service->Notifications().empty());
  module.AddNotificationDelay("t", "m", 30, false, "c");
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

TEST_F(LocalNotificationTest, ANewModuleCancelsWhatAnEarlierOneScheduled) {
  {
    LocalNotificationModule first;
    first.AddNotificationDelay("t", "m", 60, false, "");
  }
  ASSERT_EQ(service->Notifications().size(), 1u);
  LocalNotificationModule second;
  EXPECT_TRUE(service->Notifications().empty());
  EXPECT_TRUE(second.IsInit() == false);
  second.Init();
  EXPECT_TRUE(second.IsInit());
}

TEST_F(LocalNotificationTest, TheChannelIsRegisteredOnceAndEveryNotificationCarriesItsFields) {
  LocalNotificationModule a;
  LocalNotificationModule b;
  EXPECT_EQ(service->ChannelRegistrations(), 1);
  ASSERT_EQ(service->Channels().size(), 1u);
  const auto& channel = service->Channels()[0];
  EXPECT_EQ(channel.id, "Default");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, 3);
  EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
  EXPECT_TRUE(channel.vibrationPattern.empty());

  b.AddNotificationDelay("Harbor", "Your ships are back", 90, true, "fleet:3");
  ASSERT_EQ(service->Notifications().size(), 1u);
  const auto& sent = service->Notifications()[0];
  EXPECT_EQ(sent.id, 1);
  EXPECT_EQ(sent.channelId, "Default");
  EXPECT_EQ(sent.notification.title, "Harbor");
  EXPECT_EQ(sent.notification.text, "Your ships are back");
  EXPECT_EQ(sent.notification.smallIcon, "gcm_small_icon");
  EXPECT_EQ(sent.notification.largeIcon, "gcm_big_icon");
  EXPECT_EQ(sent.notification.intentData, "fleet:3");
  EXPECT_EQ(sent.notification.fireTime, DateTime::FromParts(2026, 3, 14, 10, 1, 30, 0, true));
}

TEST_F(LocalNotificationTest, ANotificationIsShownOnceItsTimeHasCome) {
  LocalNotificationModule module;
  module.AddNotificationDelay("t", "m", 2, false, "");
  EXPECT_EQ(service->Notifications()[0].state, HeadlessNotificationService::State::Scheduled);
  Step(60);  // one second
  EXPECT_EQ(service->Notifications()[0].state, HeadlessNotificationService::State::Scheduled);
  Step(61);
  EXPECT_EQ(service->Notifications()[0].state, HeadlessNotificationService::State::Shown);
}

TEST_F(LocalNotificationTest, ATimeOfDayIsForTodayAndAnOutOfRangeOneSchedulesNothing) {
  LocalNotificationModule module;
  module.AddNotificationTime("t", "m", 21, 30, 5, true, "evening");
  module.AddNotificationTime("t", "m", 8, 0, 0, false, "past");  // already past: still today
  ASSERT_EQ(service->Notifications().size(), 2u);
  EXPECT_EQ(service->Notifications()[0].notification.fireTime, DateTime::FromParts(2026, 3, 14, 21, 30, 5, 0, true));
  EXPECT_EQ(service->Notifications()[1].notification.fireTime, DateTime::FromParts(2026, 3, 14, 8, 0, 0, 0, true));
  EXPECT_EQ(service->Notifications()[1].state, HeadlessNotificationService::State::Shown);

  struct Bad {
    int hour, minute, second;
  };
  for (const Bad& bad : {Bad{24, 0, 0}, Bad{-1, 0, 0}, Bad{10, 60, 0}, Bad{10, 0, 60}, Bad{10, -1, 0}}) {
    module.AddNotificationTime("t", "m", bad.hour, bad.minute, bad.second, false, "");
  }
  EXPECT_EQ(service->Notifications().size(), 2u);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 5u);
  EXPECT_EQ(module.notification->maxId, 2);
}

TEST_F(LocalNotificationTest, AReceivedNotificationReachesTheHandlerWithItsIntentData) {
  std::vector<std::string> received;
  service->InjectReceived("dropped");  // no implementation yet
  LocalNotificationModule module;
  module.notification->OnNotificationReceived = [&](const std::string& data) { received.push_back(data); };
  service->InjectReceived("");
  service->InjectReceived("city:7");
  EXPECT_EQ(received, (std::vector<std::string>{"", "city:7"}));
}

}  // namespace
