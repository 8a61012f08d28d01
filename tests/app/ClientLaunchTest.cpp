// The client executable's loop around the launch: the frame rate it runs at.
#include "app/ClientApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "boot/GameMain.h"
#include "common/ProcessReset.h"
#include "common/TempDir.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Lumora::GameFramework::GameMain;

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

}  // namespace
