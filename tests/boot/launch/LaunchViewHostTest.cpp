// The test host of the launch screens: opens every launch panel and view from
// the demo templates and logs its widget table (name, kind, object), checking
// that every listed widget resolves.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <iostream>

#include "core/ViewDefine.h"
#include "engine/Log.h"
#include "ui/UIHierarchy.h"
#include "ui/ViewBase.h"
#include "ui/ViewFixture.h"

namespace view_testing {
namespace {

std::string Describe(const engine::Object* item) {
  if (!item) return "(missing)";
  if (auto* c = dynamic_cast<const engine::Component*>(item)) {
    return fmt::format("{} on \"{}\"", c->TypeName(), c->gameObject()->Name());
  }
  return fmt::format("object \"{}\"", item->Name());
}

class LaunchViewHostTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    for (const char* bundle : {"ui_panel_launch", "ui_panel_views", "launch_language"}) {
      AddBundle(bundle, DemoBundleContent("bundles", bundle));
    }
    PublishAll();
    GameConfig::Language = "en";
    LaunchLanguage::InitLanguage();
    HotFixConfig::State().isMaintainNotice = true;
    HotFixConfig::State().noticeCountDown = 3600;
  }

  // Logs the table; returns how many entries did not resolve.
  int LogTable(const std::string& title, const std::vector<std::pair<std::string, const engine::Object*>>& table) {
    // The engine log is captured by the fixture: the host prints what it saw.
    std::string text = fmt::format("{}: {} widgets\n", title, table.size());
    int missing = 0;
    for (const auto& [name, item] : table) {
      text += fmt::format("  {:<20} {}\n", name, Describe(item));
      if (!item) ++missing;
    }
    engine::Debug::Log(text);
    std::cout << text;
    return missing;
  }
};

TEST_F(LaunchViewHostTest, EveryLaunchPanelLoadsWithAResolvedWidgetTable) {
  for (const char* path : {"ui/panel/launch/NewLaunchPanel.prefab", "ui/panel/launch/LaunchTipPopupPanel.prefab",
                           "ui/panel/launch/LaunchSwitchPanel.prefab"}) {
    engine::GameObject* go = resources->Load(path, canvas->transform());
    ASSERT_NE(go, nullptr) << path;
    auto* hierarchy = go->GetComponent<UIHierarchy>();
    ASSERT_NE(hierarchy, nullptr) << path;
    std::vector<std::pair<std::string, const engine::Object*>> table;
    for (const auto& w : hierarchy->widgets) table.emplace_back(w.name, w.item.Get());
    EXPECT_FALSE(table.empty()) << path;
    EXPECT_EQ(LogTable(path, table), 0) << path;
  }
  Step();
}

TEST_F(LaunchViewHostTest, EveryLaunchViewOpensWithAResolvedWidgetTable) {
  for (const auto& [id, info] : ViewDefine::ViewData()) {
    ui->OpenView(id);
    ViewBase* view = ui->GetOrCreateView(id, false);
    ASSERT_NE(view, nullptr) << info.ClassType;
    for (int i = 0; i < 30 && !view->IsOpen(); ++i) Frame();
    EXPECT_TRUE(view->IsOpen()) << info.ClassType;
    std::vector<std::pair<std::string, const engine::Object*>> table;
    for (const auto& [name, ref] : view->Widgets()) table.emplace_back(name, ref.Get());
    EXPECT_FALSE(table.empty()) << info.ClassType;
    EXPECT_EQ(LogTable(fmt::format("{} ({})", info.ClassType, view->PanelPath()), table), 0) << info.ClassType;
  }
}

}  // namespace
}  // namespace view_testing
