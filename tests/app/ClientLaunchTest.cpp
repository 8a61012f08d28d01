// The client executable's loop around the launch: the frame rate it runs at,
// and the frames a cold launch of the demo takes to start the game.
#include "app/ClientApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "assets/KyrSecure.h"
#include "boot/GameMain.h"
#include "common/ProcessReset.h"
#include "common/TempDir.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "tools/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Lumora::GameFramework::GameMain;

// <build>/tests/<binary> -> <build>.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

class ClientLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_stderrWas = engine::Logger::StderrEnabled();
    engine::Logger::SetStderrEnabled(false);
    options = cobalt_app::DefaultOptions();
    options.persistentPath = (m_dir / "persistent").string();
  }
  void TearDown() override {
    testing_support::ResetClientProcess();
    engine::Logger::SetStderrEnabled(m_stderrWas);
  }

  // A preference stored by an earlier run in the persistent folder.
  void StorePreference(const std::string& key, int value) {
    fs::create_directories(options.persistentPath);
    engine::EngineOptions engineOptions;
    engineOptions.persistentDataPath = options.persistentPath;
    engineOptions.packagedPath = options.packagedPath;
    {
      engine::Engine earlier(engineOptions);
      engine::PlayerPrefs::SetInt(key, value);
      engine::PlayerPrefs::Save();
      earlier.Quit();
    }
    testing_support::ResetClientProcess();
  }

  testing_support::TempDir m_dir;
  cobalt_app::AppOptions options;
  bool m_stderrWas = true;
};

// The entry component sets the stored rate as it wakes; a rate given on the
// command line is still the one the loop runs at.
TEST_F(ClientLaunchTest, AGivenFrameRateWinsOverTheStoredOne) {
  StorePreference(GameMain::kFpsKey, 30);
  struct Row {
    std::optional<int> given;
    int expected;
  };
  for (const Row& row : {Row{300, 300}, Row{std::nullopt, 30}}) {
    SCOPED_TRACE(row.given ? std::to_string(*row.given) : "no --fps");
    options.frameRate = row.given;
    options.frames = 3;
    options.serviceBase = "http://127.0.0.1:1";
    int rate = 0;
    const int listener = engine::Logger::AddListener([&](const engine::LogEntry& e) {
      if (e.message.rfind("quitting after", 0) == 0) rate = engine::Application::TargetFrameRate();
    });
    const int status = cobalt_app::RunClient(options);
    engine::Logger::RemoveListener(listener);
    testing_support::ResetClientProcess();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(rate, row.expected);
  }
}

// A fresh install of the demo against the development content server: the
// version check, the signed hot update and its files, the split manifest,
// the reload, every module ready. The frames it waits for: the launch scene
// (asked for in the first frame, in place in the next), the version task's
// routine (first step a frame after its start), the version request (polled
// in the step after it went out), the finished request's collection (a step
// later), the patch files (started by the download scheduler's next step) and
// the readiness wait (one frame). Everything else, each fetch included,
// happens within or between those frames.
TEST_F(ClientLaunchTest, AColdLaunchStartsTheGameInTheFramesItsStepsWaitFor) {
  const fs::path build = BuildDir();
  if (!fs::exists(build / "contentnet") || !fs::exists(build / "demo-keys" / "kyrsecure.key")) {
    GTEST_SKIP() << "no packed demo";
  }
  Lumora::GameFramework::Security::KyrSecure::SetKeyFile((build / "demo-keys" / "kyrsecure.key").string());
  devserver::Options serverOptions;
  serverOptions.root = build / "contentnet";
  devserver::DevServer server(serverOptions);
  server.Start();
  options.serviceBase = server.Base();
  // Frames long beside a loopback fetch, so that none spills into the next
  // frame even on a busy machine.
  options.frameRate = 5;
  options.frames = 200;
  int startedIn = 0;
  const int listener = engine::Logger::AddListener([&](const engine::LogEntry& e) {
    if (e.message != "[Module] StartGame") return;
    startedIn = engine::Time::FrameCount();
    engine::Application::Quit();
  });
  const int status = cobalt_app::RunClient(options);
  engine::Logger::RemoveListener(listener);
  ASSERT_EQ(status, 0);
  ASSERT_GT(startedIn, 0) << "the game did not start";
  EXPECT_GE(server.Hits("/TEST/android/patch/*/*"), 2) << "the hot update's files were fetched";
  EXPECT_EQ(startedIn, 7);
}

}  // namespace
