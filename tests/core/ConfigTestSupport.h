// A fixture for the configuration tests: an engine with its packaged and
// persistent folders, a scripted device, a "config" resource written per
// test, and the process state fresh before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/CDNConfig.h"
#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/PrefsKeyDefine.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "luabind/LuaDebuggerSwitch.h"

namespace config_testing {

class ConfigTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    m_device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    engine::SystemInfo::Set({"TestGPU", "TestOS 1.0", "device-1", false});
  }
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    engine::SystemInfo::Reset();
    CoreTest::TearDown();
  }

  // The configuration state alone, for a test that starts over part-way
  // (the device and the engine stay).
  static void ResetAll() {
    Lumora::GameFramework::ConfigData::Reset();
    Lumora::GameFramework::PrefsKeyDefine::Reset();
    Lumora::GameFramework::HotFixConfig::Reset();
    Lumora::GameFramework::CDNConfig::Reset();
    Lumora::GameFramework::GameConfig::Reset();
    Lumora::GameFramework::LuaDebuggerSwitch = false;
    Lumora::GameFramework::Debuger::LogLevel = Lumora::GameFramework::Debuger::Level::LOG;
    engine::Logger::SetFilter(engine::LogType::Log);
  }

  engine::ScriptedDevicePlatform* m_device = nullptr;

  std::filesystem::path Packaged() const { return engine::Application::StreamingAssetsPath(); }

  void WriteFile(const std::filesystem::path& file, const std::string& text) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Writes "config" and drops the held configuration so the next access reads it.
  void WriteConfig(const std::string& json) {
    WriteFile(Packaged() / "Resources" / "config.json", json);
    Lumora::GameFramework::ConfigData::Reset();
  }
};

}  // namespace config_testing
