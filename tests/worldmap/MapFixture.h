// Map configuration files made with cobalt-pack's writer into the
// configuration folder ("Assets/Editor/<map>/config", relative to the
// working folder, which is a fresh folder per test), and the error lines
// the reads log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "core/CoreFixture.h"
#include "engine/Log.h"
#include "tools/CobaltPack.h"
#include "tools/MapPack.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapTypes.h"

namespace map_testing {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;
namespace mf = cobaltpack::mapfile;

// 64 × 64 cells, four layers of 16-cell chunks (Item3 without a setting
// when layers is 3), two areas, three zoom levels.
inline mf::MapDescription SampleMap(int layers = 4) {
  mf::MapDescription m;
  m.width = 64;
  m.cameraZoomMin = 5.5f;
  m.cameraZoomMax = 40.9f;
  m.itemScaleMin = 0.5f;
  m.itemScaleMax = 2.25f;
  m.treeInitScaleMin = 0.8f;
  m.treeInitScaleMax = 1.2f;
  m.treeHideStart = 1.5f;
  m.treeHideEnd = 2.0f;
  m.treeScaleMax = 1.75f;
  m.appliqueHideStart = 1.25f;
  m.appliqueHideEnd = 1.8f;
  m.areas = {{0, 24, 40, 24, 40}, {1, 16, 48, 16, 48}};
  for (int i = 0; i < layers; ++i) m.layers.push_back({i, i == 1, 16, 4, 0.1f * static_cast<float>(i), 3.0f});
  m.lodSizes = {10, 20, 30};
  return m;
}

class MapFilesTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    m_cwd = fs::current_path();
    fs::current_path(m_dir.Path());
    m_listener = engine::Logger::AddListener([this](const engine::LogEntry& e) {
      if (e.type >= engine::LogType::Error) errors.push_back(e.message);
    });
  }
  void TearDown() override {
    engine::Logger::RemoveListener(m_listener);
    fs::current_path(m_cwd);
    CoreTest::TearDown();
  }

  static fs::path FolderFile(const std::string& name, MapType map = MapType::World) {
    return MapHelper::GetConfigPath(map, name, ".bytes");
  }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes, MapType map = MapType::World) {
    const fs::path path = FolderFile(name, map);
    fs::create_directories(path.parent_path());
    cobaltpack::WriteFile(path, bytes);
  }
  static void WriteAll(const mf::MapDescription& m, MapType map = MapType::World) {
    const mf::MapFiles files = mf::WriteMap(m);
    Write("setting", files.setting, map);
    Write("mask", files.mask, map);
    Write("item", files.item, map);
    Write("terrain", files.terrain, map);
  }

  std::vector<std::string> errors;

 private:
  testing_support::TempDir m_dir;
  fs::path m_cwd;
  int m_listener = 0;
};

}  // namespace map_testing
