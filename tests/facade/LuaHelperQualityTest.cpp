// The scripts' way to the quality state and the graphics-API switch: the
// enumeration's values and the facade's forwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/config/GameSettingData.h"
#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/javabridge/JavaBridge.h"
#include "facade/LuaHelperFixture.h"
#include "render/quality/QualityHelper.h"
#include "render/quality/VkSetHelper.h"

namespace {

using namespace Lumora::GameFramework;

// Checks that what the scripts set about quality ends up in the engine: the stored preferences,
// the target frame rate and the calls recorded by the Java bridge. SetUp installs the quality
// table and opens the script, then each test runs one named script function and compares the
// recorded lines and the engine's state with exact values.
class LuaHelperQualityTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    QualityData row;
    row.QualityLevel = 3;
    // Three default rows fill indices 0 to 2, so the row with level 3 sits at index 3 and its
    // level equals its position.
    GameSettingData::Instance().Qualities = {QualityData{}, QualityData{}, QualityData{}, row};
    OpenScript("LuaHelperQuality");
  }
};

TEST_F(LuaHelperQualityTest, TheScriptsSetTheLevelTheRateAndTheCustomValues) {
  QualityHelper::SetDeviceLevel(7);
  Run("Levels");
  EXPECT_EQ(recorded, (std::vector<std::string>{"quality 3", "fps 45", "lod 123", "device 7 HIGH"}));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kSettingLevelKey), 3);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kCustomShaderLodKey), 123);
}

TEST_F(LuaHelperQualityTest, TheScriptsReachTheGraphicsApiPlugin) {
  // The call log is shared and static, so earlier calls must go before the exact comparison below.
  engine::javabridge::JavaBridge::ClearCalls();
  Run("Vulkan");
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(VkSetHelper::kSwitchOnKey, -1), 0);
  std::vector<std::string> methods;
  for (const auto& call : engine::javabridge::JavaBridge::Calls()) methods.push_back(call.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"GetConfig", "CreateForceOpenGlFile", "CreateMarkFile", "DeleteMarkFile"}));
}

}  // namespace
