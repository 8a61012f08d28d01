// The quality tests' fixture: a client process reset around an engine, a
// scripted device and tuning rows with distinct values per level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/config/GameSettingData.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/DevicePlatform.h"
#include "engine/SystemInfo.h"
#include "render/quality/QualityHelper.h"

namespace testing_support {

// Derived fixtures call this SetUp first and this TearDown last, because the device and the engine
// state installed here must outlive their own work. Tuning rows are not filled by default: a test
// asks for FiveRows or builds its own.
class QualityTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Ownership passes to the platform through the unique_ptr. The returned reference is kept as a
    // plain pointer for scripting the device later.
    device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    device->SetDeviceModel("Pixel 7");
    device->SetDeviceName("Lab phone");
    // 6000 MiB in bytes, 6,291,456,000. The LL suffix matters, since the shift would overflow a
    // 32-bit int.
    device->SetTotalMemory(6000LL << 20);
    // The full size that resolution scales multiply: 0.8 gives 864 x 1920.
    Lumora::GameFramework::GameConfig::originWidth = 1080;
    Lumora::GameFramework::GameConfig::originHeight = 2400;
  }
  // Undone in reverse order, the base last. The device pointer must not be used after the
  // uninstall.
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    engine::SystemInfo::Reset();
    CoreTest::TearDown();
  }

  static Lumora::GameFramework::QualityData Row(int level, int lod, float scale, bool post = false) {
    Lumora::GameFramework::QualityData row;
    row.QualityLevel = level;
    row.ShaderLod = lod;
    row.SetResolutionScale(scale);
    row.EnablePostprocess = post;
    return row;
  }
  // Five rows, VERY_LOW to VERY_HIGH, and a backup row unlike all of them.
  static void FiveRows() {
    auto& settings = Lumora::GameFramework::GameSettingData::Instance();
    // A row's position equals its QualityLevel, and tests index the list by level, so keep the two
    // in step. Postprocessing is on from MEDIUM upwards.
    settings.Qualities = {Row(0, 100, 0.5f), Row(1, 150, 0.6f), Row(2, 200, 0.7f, true), Row(3, 300, 0.8f, true),
                          Row(4, 400, 1.0f, true)};
    settings.BackupQuality = Row(9, 900, 0.9f);
  }
  static Lumora::GameFramework::DeviceLevelData DeviceRow(int level, std::vector<std::string> devices = {},
                                                          int memory = 0) {
    Lumora::GameFramework::DeviceLevelData row;
    row.level = level;
    row.devices = std::move(devices);
    row.memory = memory;
    return row;
  }
  static Lumora::GameFramework::DeviceLevelData::Data Rule(std::string vendor, std::vector<std::string> devices,
                                                           std::vector<std::string> patterns = {}) {
    Lumora::GameFramework::DeviceLevelData::Data rule;
    rule.vendor = std::move(vendor);
    rule.devices = std::move(devices);
    rule.patterns = std::move(patterns);
    return rule;
  }
  void SetGpu(std::string vendor, std::string name) {
    // Starts from the current values so that fields other than the two GPU strings keep what an
    // earlier call set.
    engine::SystemInfoValues values = engine::SystemInfo::Current();
    values.graphicsDeviceVendor = std::move(vendor);
    values.graphicsDeviceName = std::move(name);
    engine::SystemInfo::Set(std::move(values));
  }

  engine::ScriptedDevicePlatform* device = nullptr;
};

}  // namespace testing_support
