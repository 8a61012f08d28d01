// The SDK's game side as the scripts reach it: a login heard through the
// account delegate's event, the facade's answers, the thermal event, and
// Lua event 10 for a received local notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/javabridge/JavaBridge.h"
#include "engine/notify/LocalNotifications.h"
#include "facade/LuaHelperFixture.h"
#include "platform/notification/LocalNotificationModule.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/TandrelAccountDelegate.h"
#include "platform/sdk/headless/HeadlessSdk.h"

namespace {

class SDKGameLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    sdk = &qbgame::Headless::HeadlessSdk::Install();
    qbgame::QbSdk::Instance();
    qbgame::QbAccount::Instance().SetDelegate(TandrelAccountDelegate::Instance());
    OpenScript("SDKGameExport");
  }
  void Deliver() {
    sdk->WaitIdle();
    Step();
  }
  qbgame::Headless::HeadlessSdk* sdk = nullptr;
};

TEST_F(SDKGameLuaTest, ALoginReachesTheScriptsListener) {
  Run("Listen");
  Deliver();
  EXPECT_EQ(recorded, (std::vector<std::string>{"login headless-player"}));
  Run("Unlisten");
  qbgame::QbAccount::Instance().Login();
  Deliver();
  EXPECT_EQ(recorded.size(), 1u);
}

TEST_F(SDKGameLuaTest, TheFacadeAndTheThermalEventFromTheScripts) {
  Run("Facade");
  EXPECT_EQ(recorded, (std::vector<std::string>{"event x"}));
  // A handler the scripts add starts the platform observer at the next drain.
  Step();
  size_t observers = 0;
  for (const auto& call : engine::javabridge::JavaBridge::Calls()) {
    observers += call.method == "addThermalStateChangeObserver";
  }
  EXPECT_EQ(observers, 1u);
  qbgame::QbSdkUtils::Instance().SetUtilDelegate(nullptr);
  qbgame::QbSdkUtils::Instance().Qb_InnerOnThermalStatusChangedDelegate(qbgame::QbThermalState::Severe);
  Step();
  EXPECT_EQ(recorded.back(), "thermal true");
  EXPECT_TRUE(m_log.Contains("[Trace] Launch from lua"));
}

TEST_F(SDKGameLuaTest, AReceivedNotificationRaisesLuaEventTen) {
  Run("Notification");
  Lumora::GameFramework::LocalNotificationModule module;
  engine::notify::Headless().InjectReceived("");
  engine::notify::Headless().InjectReceived("city:7");
  EXPECT_EQ(recorded, (std::vector<std::string>{"notification ''", "notification 'city:7'"}));
}

}  // namespace
