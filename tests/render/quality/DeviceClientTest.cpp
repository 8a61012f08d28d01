// Device classification: device-name fragments, the GPU name and pattern
// passes from the last row, the vendor rule, the memory pass, the patterns'
// failures, and the stored result with its "device_info" trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "render/quality/DeviceClient.h"
#include "render/quality/QualityFixture.h"

namespace {

using namespace Lumora::GameFramework;

// Fills the local device table with made-up rows and checks which level a device name, GPU or
// memory size leads to.
class DeviceClientTest : public testing_support::QualityTest {
 protected:
  // Returns a reference to the table in the settings singleton, so an assignment through it
  // changes what DeviceClient reads.
  static std::vector<DeviceLevelData>& Rows() { return GameSettingData::Instance().LocalDeviceLevels; }
};

// Levels 0 to 2 have their own setting. The other values tried, negative ones included, end up at
// HIGH.
TEST_F(DeviceClientTest, DeviceLevelsMapToSettingLevels) {
  const std::pair<int, QualitySettingLevel> cases[] = {
      {0, QualitySettingLevel::VERY_LOW}, {1, QualitySettingLevel::LOW},   {2, QualitySettingLevel::MEDIUM},
      {3, QualitySettingLevel::HIGH},     {7, QualitySettingLevel::HIGH},  {-1, QualitySettingLevel::HIGH},
      {4, QualitySettingLevel::HIGH},     {5, QualitySettingLevel::HIGH},
  };
  for (const auto& [level, expected] : cases) {
    EXPECT_EQ(QualityHelper::DeviceLevelToQualitySettingLevel(level), expected) << level;
  }
  QualityHelper::SetDeviceLevel(-1);
  EXPECT_EQ(QualityHelper::DefaultSettingLevel(), QualitySettingLevel::HIGH);
}

TEST_F(DeviceClientTest, DeviceNameFragmentsAreSearchedFromTheFirstRowCaseSensitively) {
  // The device is called "Lab phone", which matches all three rows. Row order decides, not the
  // length of the fragment, so the first row wins with level 0.
  Rows() = {DeviceRow(0, {"Galaxy A1", "Lab"}), DeviceRow(3, {"phone"}), DeviceRow(2, {"Lab phone"})};
  DeviceClient client;
  // A start value that no row uses shows that the call really writes its out parameter.
  int level = -5;
  EXPECT_TRUE(client.FindDeviceLevel(level));
  EXPECT_EQ(level, 0) << "the first row whose fragment the name contains";

  device->SetDeviceName("LAB PHONE");
  EXPECT_FALSE(client.FindDeviceLevel(level)) << "ordinal, case-sensitive";
  // A failed search overwrites the earlier 0 with the fallback level 1.
  EXPECT_EQ(level, 1);
  Rows().clear();
  EXPECT_FALSE(client.FindDeviceLevel(level));
  EXPECT_EQ(level, 1);
}

// Names are tried over all rows first, then patterns, then memory; level 1 remains when nothing
// matches. An empty vendor fits any GPU, and a vendor given in part is enough, as "Qual" is
// contained in "Qualcomm".
TEST_F(DeviceClientTest, GpuPassesWalkFromTheLastRowAndNameBeatsPatternBeatsMemory) {
  struct Case {
    const char* what;
    std::vector<DeviceLevelData> rows;
    int expected;
  };
  auto row = [&](int level, std::vector<DeviceLevelData::Data> datas, int memory = 0) {
    DeviceLevelData r = DeviceRow(level, {}, memory);
    r.datas = std::move(datas);
    return r;
  };
  // In the case where the first matching vendor ends the row, the Qualcomm entry lists only Mali,
  // so the Adreno entry after it is not tried. No name or pattern matches then, and the memory
  // pass picks the row with 8192 MB, level 0. In the last case 100 MB is too little for 6000,
  // which leaves the fallback 1.
  const Case cases[] = {
      {"no rows", {}, 1},
      {"a name in the last and an earlier row: the last",
       {row(0, {Rule("", {"Adreno (TM) 6"})}), row(2, {Rule("", {"Adreno"})}), row(3, {Rule("Qual", {"650"})})},
       3},
      {"a name match in an earlier row beats a pattern in the last",
       {row(0, {Rule("", {"Adreno"})}), row(3, {Rule("", {}, {"Adreno.*650"})})},
       0},
      {"a pattern beats memory",
       {row(0, {Rule("", {}, {"\\(TM\\) 6\\d0$"})}, 100), row(3, {Rule("", {"Mali"})}, 99999)},
       0},
      {"a vendor that is not in the vendor text skips the entry",
       {row(2, {Rule("ARM", {"Adreno"}), Rule("", {"Adreno"})})},
       2},
      {"the first entry with a matching vendor ends the row",
       {row(2, {Rule("Qualcomm", {"Mali"}), Rule("", {"Adreno"})}), row(0, {}, 8192)},
       0},
      {"the same for the pattern pass",
       {row(2, {Rule("", {}, {"Mali"}), Rule("", {}, {"Adreno"})}), row(0, {}, 8192)},
       0},
      {"names are case-sensitive",
       {row(2, {Rule("", {"adreno"})}), row(0, {}, 100)},
       1},
  };
  for (const Case& c : cases) {
    Rows() = c.rows;
    EXPECT_EQ(DeviceClient::GetDeviceLevel("Qualcomm", "Adreno (TM) 650", 6000), c.expected) << c.what;
  }
}

TEST_F(DeviceClientTest, TheMemoryPassTakesTheFirstRowThatHoldsTheMemory) {
  Rows() = {DeviceRow(0, {}, 2048), DeviceRow(2, {}, 4096), DeviceRow(3, {}, 8192)};
  // A row holds the memory when its limit is at least as large: 2048 still fits the first row,
  // 3000 goes to the 4096 row, 4097 to the 8192 row, and 9000 exceeds them all and falls back to
  // 1.
  const std::pair<int, int> cases[] = {{3000, 2}, {9000, 1}, {2048, 0}, {1, 0}, {8192, 3}, {4097, 3}};
  for (const auto& [memory, expected] : cases) {
    EXPECT_EQ(DeviceClient::GetDeviceLevel("ARM", "Mali-G78", memory), expected) << memory << " MB";
  }
  // The platform's facts: 6000 MB here.
  SetGpu("ARM", "Mali-G78");
  // The overload without arguments reads GPU and memory from the platform; 6000 fits the 8192 row.
  EXPECT_EQ(DeviceClient().GetDeviceLevel(), 3);
}

TEST_F(DeviceClientTest, ABadPatternIsLoggedOnceAndMatchesNothing) {
  // Limits of 100 MB cannot hold 6000, so the memory pass cannot hide a failure of the patterns.
  DeviceLevelData first = DeviceRow(2, {}, 100);
  first.datas = {Rule("", {}, {"Adreno(", "Adreno"})};
  DeviceLevelData last = DeviceRow(3, {}, 100);
  last.datas = {Rule("", {}, {"Adreno("})};
  Rows() = {first, last};
  EXPECT_EQ(DeviceClient::GetDeviceLevel("Qualcomm", "Adreno (TM) 650", 6000), 2)
      << "the bad pattern is passed over, the good one of the earlier row matches";
  const auto warnings = m_log.Messages(engine::LogType::Warning);
  size_t count = 0;
  // The comparison adds 0 or 1 per line. The bad pattern stands in both rows that are visited, yet
  // it may be reported once.
  for (const std::string& line : warnings) count += line.find("\"Adreno(\" does not compile") != std::string::npos;
  EXPECT_EQ(count, 1u) << "once per classification";
}

TEST_F(DeviceClientTest, ACatastrophicPatternStopsAtTheMatchLimit) {
  DeviceLevelData row = DeviceRow(3, {}, 100);
  row.datas = {Rule("", {}, {"^(a|aa)+$", "(x+x+)+y"})};
  Rows() = {row};
  // The name is 40 times 'a', one '!' and 30 times 'x'. The '!' defeats the first pattern after
  // countless ways to split the run of 'a', and the second looks for a 'y' that never comes, so
  // both backtrack heavily.
  std::string name(71, 'a');
  name[40] = '!';
  std::fill(name.begin() + 41, name.end(), 'x');
  const auto start = std::chrono::steady_clock::now();
  // Giving up counts as no match, and the 100 MB row does not fit, so the fallback level is
  // returned.
  EXPECT_EQ(DeviceClient::GetDeviceLevel("", name, 6000), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(m_log.Contains("gave up")) << "the limit was hit, not a quick no-match";
}

TEST_F(DeviceClientTest, ARequestStoresTheLevelCallsBackAndTracesTheDeviceOnce) {
  engine::SystemInfoValues info;
  info.graphicsDeviceName = "Mali-G78";
  info.graphicsDeviceVendor = "ARM";
  info.graphicsDeviceVersion = "OpenGL ES 3.2";
  info.operatingSystem = "Android OS 13 / API-33";
  info.graphicsMemorySize = 2048;
  info.supportedRenderTargetCount = 8;
  info.processorType = "ARM64 FP ASIMD";
  info.processorFrequency = 2850;
  info.processorCount = 8;
  info.supportsEacRg = true;
  info.supportsAstc6x6 = false;
  engine::SystemInfo::Set(info);
  Rows() = {DeviceRow(0, {"Lab"})};
  std::vector<std::vector<int>> calls;
  DeviceClient client;
  client.Request("kyr", [&](bool ok, int level, int left, int right) {
    calls.push_back({ok ? 1 : 0, level, left, right});
  });
  // There is no Step before this check, so the callback has to run within Request itself. The name
  // "Lab phone" matches the row of level 0.
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{1, 0, 0, 0}}));
  // The default of -1 tells a stored 0 from a missing key; for the two adjust values HasKey does
  // the same.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(QualityHelper::kDeviceLevelKey, -1), 0);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(QualityHelper::kAdjustLeftKey));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(QualityHelper::kAdjustRightKey));
  // The text is compared exactly, so field order and number format count too. Model, device name,
  // screen size and system memory are not set in this test.
  const std::string expected =
      "[Trace] device_info "
      R"({"model":"Pixel 7","device_name":"Lab phone","width":1920,"height":1080,)"
      R"("sysversion":"Android OS 13 / API-33","gravendor":"ARM","graname":"Mali-G78","graversion":"OpenGL ES 3.2",)"
      R"("sysmemory":6000,"gramemory":2048,"mrt":8,"processor":"ARM64 FP ASIMD","processorfrequency":2850,)"
      R"("processorcount":8,"support_eac_rg":true,"support_astc_rgba_6x6":false,"quality_level":0,)"
      R"("adjustLeft":0,"adjustRight":0})";
  std::vector<std::string> traces;
  for (const std::string& line : m_log.Messages(engine::LogType::Log)) {
    if (line.starts_with("[Trace] device_info")) traces.push_back(line);
  }
  // Comparing the whole list also catches a second trace.
  EXPECT_EQ(traces, std::vector<std::string>{expected});
}

}  // namespace
