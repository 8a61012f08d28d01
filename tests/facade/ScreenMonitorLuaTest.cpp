// The screen monitor's event 9 reaching a script handler after a rotation
// the script itself asks for. The quality level in force renders below the
// screen size, so the handler reads the origin size the monitor recorded.
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaHostFixture.h"
#include "ui/MainUI.h"
#include "ui/ScreenAdaptation.h"

namespace {

using namespace lua_testing;

class ScreenMonitorLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    engine::Screen::SetResolution(1536, 2048);
    engine::GameObject* root = engine::GameObject::Create("GameMain");
    data = root->AddComponent<GameData>();
    BuildMainUI(root, data);
    GameConfig::gameData = data;
    GameConfig::IsInited = true;
    Step();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  GameData* data = nullptr;
};

TEST_F(ScreenMonitorLuaTest, AnInjectedRotationRaisesEventNineOnce) {
  auto* monitor = engine::GameObject::Create("Monitor")->AddComponent<ScreenResolutionMonitor>();
  Step();
  Run(R"(
    RegisterFunc(9, function(...)
      local G = GameConfig
      Record(string.format("%d x %d, %d arguments", G.originWidth, G.originHeight, select("#", ...)))
    end)
    engine.Screen.SetResolution(1080, 2640, true)
  )");
  Step(3);
  EXPECT_EQ(recorded, (std::vector<std::string>{"1080 x 2640, 0 arguments"}));
  EXPECT_NEAR(data->MainUIRoot->sizeDelta().y, -64.44f, 0.01f);
  EXPECT_EQ(monitor->ScreenHeight(), 2640);
}

}  // namespace
