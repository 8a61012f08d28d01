#include "core/GameConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"
#include "core/ViewDefine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"

namespace {

using namespace Lumora::GameFramework;
using engine::LogType;
using Level = Debuger::Level;

class GameConfigTest : public config_testing::ConfigTest {
 protected:
  GameData& MakeGameData() { return *engine::GameObject::Create("Game")->AddComponent<GameData>(); }
  void Configure(const char* release, const char* package, bool innerTest = false) {
    WriteConfig(std::string(R"({"Release": ")") + release + R"(", "PackageType": ")" + package +
                R"(", "IsInnerTest": )" + (innerTest ? "true" : "false") + "}");
    ASSERT_TRUE(ConfigData::IsValid()) << ConfigData::LoadError();
  }
};

TEST_F(GameConfigTest, LogPolicyByReleaseAndPackageType) {
  struct Case {
    const char* release;
    const char* package;
    Level sceneLevel;
    Level dataLevel;     // GameData.LogLevel afterwards
    Level debugerLevel;  // Debuger.LogLevel afterwards
    LogType filter;
    bool dump;
    bool errorPanel;
    bool pay;
  };
  const Case cases[] = {
      // Release: errors only, Debuger keeps the scene's level.
      {"RELEASE", "NORMAL", Level::WARNING, Level::ERROR, Level::WARNING, LogType::Error, false, false, true},
      {"RELEASE", "NORMAL", Level::DISABLE, Level::ERROR, Level::DISABLE, LogType::Error, false, false, true},
      {"RELEASE", "UWA", Level::LOG, Level::ERROR, Level::LOG, LogType::Error, false, false, false},
      // Inner: everything, and the only case that changes Debuger's level.
      {"INNER", "NORMAL", Level::DISABLE, Level::LOG, Level::LOG, LogType::Log, true, false, true},
      {"INNER", "Preview", Level::ERROR, Level::LOG, Level::LOG, LogType::Log, true, false, true},
      {"INNER", "TEST_BIRD", Level::ERROR, Level::LOG, Level::LOG, LogType::Log, true, false, false},
      // Test: the scene's level unless the package type switches logging off.
      {"TEST", "NORMAL", Level::WARNING, Level::WARNING, Level::WARNING, LogType::Log, true, true, true},
      {"TEST", "OnlineTest", Level::LOG, Level::LOG, Level::LOG, LogType::Log, true, true, true},
      {"TEST", "Preview", Level::WARNING, Level::ERROR, Level::WARNING, LogType::Error, false, false, true},
      {"TEST", "UPR", Level::LOG, Level::ERROR, Level::LOG, LogType::Error, false, false, false},
      {"NONE", "FAQ", Level::EXCEPTION, Level::EXCEPTION, Level::EXCEPTION, LogType::Log, true, true, true},
      {"NONE", "UWA", Level::LOG, Level::ERROR, Level::LOG, LogType::Error, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.release) + " " + c.package + " scene level " +
                 std::to_string(static_cast<int>(c.sceneLevel)));
    ResetAll();
    Configure(c.release, c.package);
    GameData& data = MakeGameData();
    data.LogLevel = c.sceneLevel;
    GameConfig::Init(data);
    EXPECT_EQ(data.LogLevel, c.dataLevel);
    EXPECT_EQ(Debuger::LogLevel, c.debugerLevel);
    EXPECT_EQ(engine::Logger::Filter(), c.filter);
    EXPECT_EQ(data.DumpEnable, c.dump);
    EXPECT_EQ(data.ErrorPanelEnable, c.errorPanel);
    EXPECT_EQ(data.PayEnable, c.pay);
  }
}

TEST_F(GameConfigTest, InitSetsTheSwitchesAndScreen) {
  Configure("TEST", "NORMAL", /*innerTest=*/true);
  GameData& data = MakeGameData();
  data.LuaDebugEnable = LuaDebugType::Rider_EmmyLua;
  data.GuideEnable = false;
  LuaDebuggerSwitch = true;
  GameConfig::InstancingBatchPreCount = 3;
  engine::Screen::SetResolution(1280, 720);
  GameConfig::Init(data);
  EXPECT_TRUE(GameConfig::IsInited);
  EXPECT_EQ(GameConfig::gameData.Get(), &data);
  EXPECT_EQ(data.LuaDebugEnable, LuaDebugType::NONE);
  EXPECT_FALSE(LuaDebuggerSwitch);
  EXPECT_TRUE(data.GuideEnable);
  EXPECT_FALSE(data.PayEnable);  // inner test package
  EXPECT_TRUE(data.SDKEnable());
  EXPECT_EQ(GameConfig::InstancingBatchPreCount, 500);
  EXPECT_EQ(GameConfig::originWidth, 1280);
  EXPECT_EQ(GameConfig::realWidth, 1280);
  EXPECT_EQ(GameConfig::originHeight, 720);
  EXPECT_EQ(GameConfig::realHeight, 720);
  EXPECT_TRUE(m_log.Contains("GameConfig: Release Type TEST"));
}

TEST_F(GameConfigTest, DeviceFacts) {
  Configure("TEST", "NORMAL");
  m_device->SetDeviceModel("Pixel Test");
  GameConfig::Init(MakeGameData());
  EXPECT_EQ(GameConfig::DeviceModel, "Pixel Test");
  EXPECT_EQ(GameConfig::GraphicsDeviceName, "TestGPU");
  EXPECT_EQ(GameConfig::SystemVersion, "TestOS 1.0");
  EXPECT_EQ(GameConfig::DeviceID, "device-1");
  EXPECT_FALSE(GameConfig::SupportInstancing);
}

TEST_F(GameConfigTest, LanguageAndKingdomFromPreferences) {
  Configure("TEST", "NORMAL");
  engine::PlayerPrefs::SetString("__KEY_LANGUAGE__", "arab");
  engine::PlayerPrefs::SetInt("__KEY_KINGDOM__", 12);
  GameConfig::Init(MakeGameData());
  EXPECT_EQ(GameConfig::Language, "arab");
  EXPECT_EQ(GameConfig::Kingdom, 12);
  EXPECT_TRUE(GameConfig::IsRTL());

  ResetAll();
  Configure("TEST", "NORMAL");
  engine::PlayerPrefs::DeleteAll();
  m_device->SetLocales({"fr_CA.UTF-8"});
  GameConfig::Init(MakeGameData());
  EXPECT_EQ(GameConfig::Language, "fr");  // the system's language
  EXPECT_EQ(GameConfig::Kingdom, 0);
  EXPECT_FALSE(GameConfig::IsRTL());
  GameConfig::Language = "arabic";
  EXPECT_FALSE(GameConfig::IsRTL());
}

TEST_F(GameConfigTest, LogEnableFromTheScripts) {
  Configure("INNER", "NORMAL");
  GameData& data = MakeGameData();
  GameConfig::Init(data);
  EXPECT_TRUE(GameConfig::LogEnable());
  GameConfig::SetLogEnable(false);
  EXPECT_EQ(data.LogLevel, Level::ERROR);
  EXPECT_EQ(Debuger::LogLevel, Level::ERROR);
  EXPECT_EQ(engine::Logger::Filter(), LogType::Error);
  EXPECT_FALSE(GameConfig::LogEnable());
  GameConfig::SetLogEnable(true);
  EXPECT_EQ(Debuger::LogLevel, Level::LOG);
  EXPECT_EQ(engine::Logger::Filter(), LogType::Log);
  EXPECT_TRUE(GameConfig::LogEnable());

  ConfigData::Instance().PackageType = DevelopmentPackageType::UWA;
  EXPECT_FALSE(GameConfig::LogEnable());  // never in a development package
  engine::Object::DestroyImmediate(data.gameObject());
  EXPECT_FALSE(GameConfig::LogEnable());
}

TEST_F(GameConfigTest, FixedAnswers) {
  EXPECT_EQ(GameConfig::Platform(), PlatformType::Android);
  EXPECT_STREQ(GameConfig::PlatformName(), "android");
  EXPECT_STREQ(GameConfig::PackageTag(), "official");
  EXPECT_EQ(GameDefine::ScreenSize.x, 640.0f);
  EXPECT_EQ(GameDefine::ScreenSize.y, 960.0f);
}

TEST(ViewDefineTest, LaunchViews) {
  const auto& views = ViewDefine::ViewData();
  ASSERT_EQ(views.size(), 4u);
  EXPECT_EQ(views.at(ViewID::PREPARE), (ViewInfo{"PrepareView", "prepare/Prepare"}));
  EXPECT_EQ(views.at(ViewID::NEW_TRANSITION),
            (ViewInfo{"NewLaunchTransitionPanel", "transition/NewLaunchTransitionPanel"}));
  EXPECT_EQ(views.at(ViewID::UPDATENOTICE), (ViewInfo{"AppUpdateNoticeView", "notice/AppUpdateNoticePanel"}));
  EXPECT_EQ(views.at(ViewID::MAINTAINNOTICE), (ViewInfo{"MainTainNoticeView", "notice/MaintainNoticePanel"}));
  EXPECT_EQ(&ViewDefine::ViewData(), &views);
}

}  // namespace
