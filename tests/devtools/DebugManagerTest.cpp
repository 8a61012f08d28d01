// The debug manager on a 1920 x 1080 screen: crash reports from the engine's
// log, the error window's list and its recorded immediate-mode GUI, the mask
// under the main UI root, and the RELEASE configuration.
#include "devtools/DebugManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/DebugerDontUse.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/GUI.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/EmptyRaycast.h"

namespace {

using namespace Lumora::GameFramework;
using engine::GUIRecord;
using engine::LogType;

class DebugManagerTest : public testing_support::CoreTest {
 protected:
  void Boot(const char* release, bool errorPanel = true) {
    const auto file = std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "config.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"Release": ")" << release << R"("})";
    ConfigData::Reset();
    canvas = ui_test::NewCanvas("MainUI").canvas;
    data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    data->MainUI = canvas;
    data->ErrorPanelEnable = errorPanel;
    GameConfig::gameData = data;
    gestures = engine::GameObject::Create("Gestures")->AddComponent<engine::gesture::TouchGestures>();
    manager = engine::GameObject::Create("Main")->AddComponent<DebugManager>();
    Step();
  }
  void TearDown() override {
    GameConfig::gameData = nullptr;
    CoreTest::TearDown();
  }

  static const GUIRecord* Find(GUIRecord::Kind kind, int nth = 0) {
    for (const GUIRecord& r : engine::GUIPass::Records()) {
      if (r.kind == kind && nth-- == 0) return &r;
    }
    return nullptr;
  }

  engine::Canvas* canvas = nullptr;
  GameData* data = nullptr;
  engine::gesture::TouchGestures* gestures = nullptr;
  DebugManager* manager = nullptr;
};

TEST_F(DebugManagerTest, WarningsLogsAndAssertsChangeNothing) {
  Boot("TEST");
  engine::Debug::LogWarning("w");
  engine::Debug::Log("l");
  engine::Logger::Write(LogType::Assert, "a");
  manager->HandleLog("direct warning", "", LogType::Warning);
  EXPECT_EQ(manager->ReportCount(), 0);
  EXPECT_EQ(manager->LastErrorString(), "");
  EXPECT_FALSE(manager->ShowErrorPanel);
  EXPECT_EQ(manager->CurShowErrorNum(), 0);
  EXPECT_FALSE(manager->Mask()->activeSelf());
}

TEST_F(DebugManagerTest, RepeatsOfOneMessageGiveOneReportAndAnotherErrorRestartsTheCount) {
  Boot("TEST", false);
  for (int i = 0; i < 3; ++i) engine::Debug::LogError("boom");
  EXPECT_EQ(manager->ReportCount(), 1);
  EXPECT_EQ(manager->ErrorTimes(), 3);
  EXPECT_EQ(manager->LastReport(), "Version:" + ConfigData::Instance().Version + "\nresVersion:1\nLogString:boom\nStackTrace:");
  engine::Debug::LogException("other");
  EXPECT_EQ(manager->ErrorTimes(), 1);
  EXPECT_EQ(manager->LastErrorString(), "other");
  engine::Debug::LogError("boom");
  EXPECT_EQ(manager->ReportCount(), 3);
  EXPECT_EQ(manager->ErrorTimes(), 1);
  manager->ErrorLog("boom", "at Game.Update", LogType::Error);
  EXPECT_EQ(manager->ErrorTimes(), 2) << "repeats are counted on the message alone";
  EXPECT_FALSE(manager->ShowErrorPanel) << "the error panel is off in the scene settings";
}

TEST_F(DebugManagerTest, FilteredErrorsStillReportButNeverOpenTheWindow) {
  Boot("TEST");
  DontUse::DebugerDontUse::LogErrorWithoutPanel("quiet");
  manager->HandleLog("framework", "at lumora.Net.Send()", LogType::Error);
  manager->HandleLog("marked", "Debuger.LogErrorWithoutPanel()\nat Game.Run()", LogType::Exception);
  EXPECT_EQ(manager->ReportCount(), 3);
  EXPECT_EQ(manager->CurShowErrorNum(), 0);
  EXPECT_FALSE(manager->ShowErrorPanel);
  EXPECT_FALSE(manager->Mask()->activeSelf());
  // The stack is compared case-sensitively.
  manager->HandleLog("game", "at Lumora.Game.Run()", LogType::Error);
  EXPECT_EQ(manager->CurShowErrorNum(), 1);
  EXPECT_EQ(manager->CurShowErrorString(),
            "LogString:game\nStackTrace:at Lumora.Game.Run()\n---------------------------------------\n");
}

TEST_F(DebugManagerTest, TheTwentiethErrorAddsTheOverflowNoteAndXStartsANewList) {
  Boot("TEST");
  std::string expected;
  for (int i = 1; i <= 19; ++i) {
    engine::Debug::LogError("e" + std::to_string(i));
    expected += "LogString:e" + std::to_string(i) + "\nStackTrace:\n---------------------------------------\n";
  }
  EXPECT_EQ(manager->CurShowErrorString(), expected);
  engine::Debug::LogError("e20");
  expected += "\n超过最大显示数量";
  EXPECT_EQ(manager->CurShowErrorString(), expected);
  engine::Debug::LogError("e21");
  engine::Debug::LogError("e22");
  EXPECT_EQ(manager->CurShowErrorString(), expected);
  EXPECT_EQ(manager->CurShowErrorNum(), 22);
  EXPECT_TRUE(manager->ShowErrorPanel);

  engine::GUIPass::PressButton("X");
  Step();
  EXPECT_FALSE(manager->ShowErrorPanel);
  EXPECT_EQ(manager->CurShowErrorNum(), 0);
  EXPECT_EQ(manager->CurShowErrorString(), "");
  EXPECT_FALSE(manager->Mask()->activeSelf());
  EXPECT_TRUE(gestures->enable);
  Step();
  EXPECT_EQ(Find(GUIRecord::Kind::ModalWindow), nullptr) << "a closed window is not drawn";

  engine::Debug::LogError("after");
  EXPECT_EQ(manager->CurShowErrorNum(), 1);
  EXPECT_EQ(manager->CurShowErrorString(), "LogString:after\nStackTrace:\n---------------------------------------\n");
}

TEST_F(DebugManagerTest, TheRecordedWindowMaskAndStylesOnA1080PixelScreen) {
  Boot("TEST");
  engine::GameObject* mask = manager->Mask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Name(), "DebugMask");
  EXPECT_NE(mask->GetComponent<EmptyRaycast>(), nullptr);
  EXPECT_EQ(mask->transform()->Parent(), canvas->transform());
  EXPECT_EQ(static_cast<engine::RectTransform*>(mask->transform())->sizeDelta(), engine::Vector2(10000, 10000));
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_TRUE(gestures->enable);

  engine::Debug::LogError("shown");
  EXPECT_TRUE(mask->activeSelf());
  EXPECT_FALSE(gestures->enable);
  Step();
  const GUIRecord* window = Find(GUIRecord::Kind::ModalWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->id, 1);
  EXPECT_EQ(window->rect.width, 1920.0f);
  EXPECT_EQ(window->rect.height, 1080.0f);
  EXPECT_EQ(window->text, "");
  EXPECT_EQ(window->style.fontSize, 22);
  EXPECT_TRUE(window->style.wordWrap);
  EXPECT_EQ(window->style.alignment, engine::TextAnchor::MiddleLeft);
  EXPECT_EQ(window->style.normal.textColor, engine::Color(1, 1, 1, 1));
  ASSERT_NE(window->style.hover.background.Get(), nullptr);
  EXPECT_NEAR(window->style.hover.background->GetPixel(0, 0).a, 0.9f, 0.01f);

  const GUIRecord* close = Find(GUIRecord::Kind::Button);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text, "X");
  EXPECT_EQ(close->width, 54.0f);
  EXPECT_EQ(close->height, 54.0f);
  EXPECT_EQ(close->style.fontSize, 33);
  EXPECT_EQ(close->style.alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(close->style.focused.textColor, engine::Color(1, 0, 0, 1));
  const GUIRecord* title = Find(GUIRecord::Kind::Label, 0);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "错误窗口，请截图发到群里@程序");
  EXPECT_EQ(title->height, 54.0f);
  EXPECT_EQ(title->style.fontSize, 33);
  ASSERT_NE(Find(GUIRecord::Kind::BeginScrollView), nullptr);
  const GUIRecord* text = Find(GUIRecord::Kind::Label, 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, manager->CurShowErrorString());
  EXPECT_EQ(text->style.fontSize, 22);

  // A smaller screen refreshes only the font sizes.
  engine::Screen::SetResolution(1280, 720);
  Step();
  EXPECT_EQ(Find(GUIRecord::Kind::ModalWindow)->style.fontSize, 15);
  EXPECT_EQ(Find(GUIRecord::Kind::Button)->style.fontSize, 22);
  EXPECT_EQ(Find(GUIRecord::Kind::Button)->width, 36.0f);
}

TEST_F(DebugManagerTest, AReleaseBuildHasNoMaskAndNoWindowButFormatsReports) {
  Boot("RELEASE");
  EXPECT_TRUE(manager->IsRelease());
  EXPECT_EQ(manager->Mask(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("DebugMask"), nullptr);
  engine::Debug::LogError("store crash");
  manager->SetEvenSys(false);
  EXPECT_EQ(manager->ReportCount(), 1);
  EXPECT_NE(manager->LastReport().find("LogString:store crash"), std::string::npos);
  EXPECT_FALSE(manager->ShowErrorPanel);
  EXPECT_TRUE(gestures->enable);
  Step();
  EXPECT_EQ(Find(GUIRecord::Kind::ModalWindow), nullptr);
}

TEST_F(DebugManagerTest, ADestroyedManagerIsNotCalledAndOtherThreadsAreNotHandled) {
  Boot("TEST");
  std::thread([] { engine::Debug::LogError("from a worker"); }).join();
  EXPECT_EQ(manager->ReportCount(), 0);
  engine::GameObject::DestroyImmediate(manager->gameObject());
  engine::Debug::LogError("after the manager");
  engine::Debug::LogError("and again");
  auto* second = engine::GameObject::Create("Second")->AddComponent<DebugManager>();
  Step();
  engine::Debug::LogError("for the second");
  EXPECT_EQ(second->ReportCount(), 1);
  EXPECT_EQ(second->LastErrorString(), "for the second");
}

}  // namespace
