// The launch tasks' test bed: the planning fixture's engine, loopback server
// and content network, plus a task host, the asset module registered as the
// client has it, a scripted device, and launch screens that record every
// call and keep every button's handler so a test can press it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/AssemblyPatch.h"
#include "assets/AssetModule.h"
#include "assets/AssetsCorrupt.h"
#include "assets/PlanningFixture.h"
#include "assets/config/GameSettingData.h"
#include "boot/LaunchManager.h"
#include "boot/ModuleManager.h"
#include "boot/launch/CheckAppVersion.h"
#include "boot/launch/LaunchTaskBase.h"
#include "boot/launch/LaunchUI.h"
#include "core/GameConfig.h"
#include "core/PrefsKeyDefine.h"
#include "core/TaskManager.h"
#include "core/TimerModule.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "lua/LuaEventMgr.h"
#include "platform/sdk/headless/HeadlessSdk.h"

namespace launch_testing {

using namespace Lumora::GameFramework;
using planning_testing::Calls;
using download_testing::ReadAll;
using download_testing::WriteAll;
namespace fs = std::filesystem;

// Launch screens that show nothing and remember everything.
class ScriptedLaunchUI : public LaunchUI {
 public:
  struct Popup {
    std::string kind;  // the preset's name
    std::string detail;
    float size = 0.0f;
    std::string contentKey;
    Action action;  // retry or OK
    ButtonAction enterGame;
    ButtonAction download;
  };

  void Close() override { closed = true; }
  void OnChangeTaskName(const std::string& titleKey) override { titles.push_back(titleKey); }
  void OnProgress(float progress) override { progresses.push_back(progress); }
  void SetTaskTitleText(const std::string& text) override { titleTexts.push_back(text); }
  void CheckShowStore() override { ++storeChecks; }
  void ShowEnterGame(ButtonAction onClick) override { enterGame = std::move(onClick); }
  void ShowSwitchClickAction(Action onClick) override { switchClick = std::move(onClick); }
  void ShowNetWorkError(const std::string& detail, Action onRetry) override {
    popups.push_back({"ShowNetWorkError", detail, 0.0f, {}, std::move(onRetry), nullptr, nullptr});
  }
  void ShowHotFixError(const std::string& detail, Action onRetry) override {
    popups.push_back({"ShowHotFixError", detail, 0.0f, {}, std::move(onRetry), nullptr, nullptr});
  }
  void ShowHotFixTip(float size, Action onOk) override {
    popups.push_back({"ShowHotFixTip", {}, size, {}, std::move(onOk), nullptr, nullptr});
  }
  void ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload) override {
    popups.push_back({"ShowDownloadSplitAsset", {}, size, {}, nullptr, std::move(onEnterGame), std::move(onDownload)});
  }
  void ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame,
                                   ButtonAction onDownload) override {
    popups.push_back(
        {"ShowDownloadSplitAssetError", {}, 0.0f, contentKey, nullptr, std::move(onEnterGame), std::move(onDownload)});
  }
  void OpenUpdateNotice() override { ++updateNotices; }
  void OpenMaintainNotice(const MaintainNotice& notice) override { maintainNotices.push_back(notice); }
  void LoadSwitchPanel() override {
    ++switchLoads;
    inSwitch = true;
  }
  bool IsInSwitch() const override { return inSwitch; }

  const Popup& Last() const { return popups.back(); }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& p : popups) out.push_back(p.kind);
    return out;
  }

  bool closed = false;
  std::vector<std::string> titles;
  std::vector<float> progresses;
  std::vector<std::string> titleTexts;
  int storeChecks = 0;
  ButtonAction enterGame;
  Action switchClick;
  std::vector<Popup> popups;
  int updateNotices = 0;
  std::vector<MaintainNotice> maintainNotices;
  int switchLoads = 0;
  bool inSwitch = false;
};

class Host : public engine::Behaviour {};

// What the queue handed to the entry component.
struct Finish {
  std::vector<bool> answers;
  std::function<void(bool)> Handler() {
    return [this](bool reload) { answers.push_back(reload); };
  }
  size_t Count() const { return answers.size(); }
};

class LaunchTaskTest : public planning_testing::PlanningTest {
 protected:
  void SetUp() override {
    PlanningTest::SetUp();
    // The planner of the planning fixture is not the one the tasks use.
    planner.reset();
    TaskManager::Instance().Init(engine::GameObject::Create("host")->AddComponent<Host>());
    auto& modules = ModuleManager::Instance();
    modules.Add<TimerModule>(true);
    modules.Add<AssetModule>(true);
    module = AssetModule::Instance();
    module->Init();
    device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    device->SetNetworkType(engine::NetworkType::Mobile);
    qbgame::Headless::HeadlessSdk::Install();
    GameConfig::EnableCheckAssets = false;
    GameSettingData::Instance().HotTipSize = 3;
    LaunchLogUI::RetryDelay = 3.0f;
    LaunchManager::SetUIFactory([this] {
      auto made = std::make_unique<ScriptedLaunchUI>();
      ui = made.get();
      return made;
    });
  }
  void TearDown() override {
    ui = nullptr;
    engine::DevicePlatform::Uninstall();
    PlanningTest::TearDown();
  }

  // Runs the queue over these tasks (the five launch tasks when none are given).
  void Launch(std::vector<std::shared_ptr<LaunchTaskBase>> tasks = {}) {
    if (!tasks.empty()) {
      LaunchManager::CreateTasks = [tasks] { return tasks; };
    }
    LaunchManager::Instance().Launch(finish.Handler());
  }
  // Frames with the asset module's launch-time update until done.
  bool Run(const std::function<bool()>& done, double seconds = 10.0) {
    return RunUntil(done, seconds, [this] { module->UpdateInLaunch(kStep); });
  }
  // Frames for that long in game time.
  void RunFor(float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) {
      Step();
      module->UpdateInLaunch(kStep);
    }
  }

  // A version-information reply that the client takes.
  static std::string Reply(const std::string& data) { return R"({"code":1,"data":{)" + data + "}}"; }
  std::string ReplyFor(int resVersion, const std::string& more = "") const {
    std::string data = R"("appVersion":"1.2.3","hotFix":{"resVersion":)" + std::to_string(resVersion) +
                       R"(,"url":")" + server.Url("/cdn/") + R"("})";
    if (!more.empty()) data += "," + more;
    return Reply(data);
  }
  // The web service is the loopback server.
  void UseServerAsWebService() {
    ASSERT_EQ(HotFixConfig::OverrideBaseAddresses(server.Base()), "");
    HotFixConfig::Init(ConfigData::Instance().Release);
  }
  void ServeVersion(const std::string& reply) {
    server.Serve("/client-api/version/info", 200, reply, "application/json");
  }
  int VersionHits() const { return server.Hits("/client-api/version/info"); }

  AssetModule* module = nullptr;
  engine::ScriptedDevicePlatform* device = nullptr;
  ScriptedLaunchUI* ui = nullptr;
  Finish finish;
};

}  // namespace launch_testing
