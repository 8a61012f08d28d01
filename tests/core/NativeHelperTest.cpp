#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "core/AndroidHelper.h"
#include "core/NativeHelper.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/javabridge/JavaBridge.h"
#include "platform/sdk/headless/HeadlessSdk.h"

namespace {

using namespace Lumora::GameFramework;

class NativeHelperTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  }
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    EngineTest::TearDown();
  }
  engine::ScriptedDevicePlatform* m_device = nullptr;
};

TEST_F(NativeHelperTest, DeviceFactsComeFromTheBridge) {
  m_device->SetUsageMemory(300LL << 20);
  m_device->SetTotalMemory(6LL << 30);
  m_device->SetAvailableDiskSize(12345);
  m_device->SetAPILevel(34);
  m_device->SetLocales({"pt_BR.UTF-8", "en_GB"});
  EXPECT_EQ(NativeHelper::GetUsageMemory(), 300LL << 20);
  EXPECT_EQ(NativeHelper::GetTotalMemory(), 6LL << 30);
  EXPECT_EQ(NativeHelper::GetFreeDiskSpaceBytes(), 12345u);
  EXPECT_EQ(NativeHelper::GetSDKAPILevel(), 34);
  EXPECT_EQ(NativeHelper::GetLocaleDefaultLanguage(), "pt");
  EXPECT_EQ(NativeHelper::GetLocaleDefaultCountry(), "BR");
  EXPECT_EQ(NativeHelper::GetLanguageByOS(1), "en");
  EXPECT_EQ(NativeHelper::GetCountryByOS(1), "GB");
  EXPECT_EQ(NativeHelper::GetCountryByOS(2), "");

  engine::Screen::SetResolution(1080, 2340);
  int width = 0, height = 0;
  NativeHelper::GetScreenMaxSize(width, height);
  EXPECT_EQ(width, 1080);
  EXPECT_EQ(height, 2340);
}

TEST_F(NativeHelperTest, ActivityCallsReachTheBridge) {
  NativeHelper::MoveTaskToBack();
  NativeHelper::RestartActivity();
  NativeHelper::Vibrate(40);
  NativeHelper::Vibrate_Android(15);
  NativeHelper::Vibrate_iOS(2);
  NativeHelper::SetCustomKeyboardType(CustomKeyboardType::Chat);
  EXPECT_EQ(m_device->MoveTaskToBackCalls(), 1);
  EXPECT_EQ(m_device->Restarts(), 1);
  EXPECT_TRUE(engine::DevicePlatform::Current().RestartRequested());
  EXPECT_FALSE(Engine().QuitRequested());
  EXPECT_EQ(m_device->Vibrations(), (std::vector<int>{40, 15}));
  EXPECT_EQ(m_device->CustomKeyboardType(), 1);

  qbgame::Headless::HeadlessSdk::Install();
  engine::javabridge::JavaBridge::ClearCalls();
  NativeHelper::OpenSystemSettingStorage();
  ASSERT_EQ(engine::javabridge::JavaBridge::Calls().size(), 1u);
  EXPECT_EQ(engine::javabridge::JavaBridge::Calls()[0].className, "QbSdkUtilsAndroid");
  EXPECT_EQ(engine::javabridge::JavaBridge::Calls()[0].method, "OpenSystemSettingsStorage");
  qbgame::Headless::HeadlessSdk::Uninstall();
}

}  // namespace
