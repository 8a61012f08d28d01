// The statistics report of test builds: its lines, the per-minute rate and
// the file it replaces at every dump.
#include "core/DebugData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CoreFixture.h"
#include "core/PathHelper.h"
#include "engine/Log.h"

namespace {

using Lumora::GameFramework::DebugData;
using Lumora::GameFramework::PathHelper;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

class DebugDataTest : public testing_support::CoreTest {
 protected:
  fs::path ReportFile() const { return fs::path(PathHelper::PersistentDataPath()) / "Log" / "debug.txt"; }
};

TEST_F(DebugDataTest, TheReportsLinesWithTheHighestMemoryAndTheLastRatio) {
  DebugData& d = DebugData::Instance();
  d.SetUsageMemory(700);
  d.SetUsageMemory(950);
  d.SetUsageMemory(800);
  d.ClearRatio = 35;
  d.ClearCount = 3;
  EXPECT_EQ(d.Report(60.0f), "-->DebugData:\nUsageMemoryMax: 950M\nClearRatio: 35%\nClearCount: 3/Minute\n");
  d.Clear();
  EXPECT_EQ(d.Report(60.0f), "-->DebugData:\nUsageMemoryMax: 0M\nClearRatio: 0%\nClearCount: 0/Minute\n");
}

TEST_F(DebugDataTest, TheRatePerMinuteRoundsHalvesToEven) {
  struct Case {
    int count;
    float seconds;
    const char* line;
  };
  const Case cases[] = {
      {0, 600.0f, "ClearCount: 0/Minute\n"},  // no clearing at all
      {1, 24.0f, "ClearCount: 2/Minute\n"},   // 2.5
      {1, 40.0f, "ClearCount: 2/Minute\n"},   // 1.5
      {7, 120.0f, "ClearCount: 4/Minute\n"},  // 3.5
      {1, 90.0f, "ClearCount: 1/Minute\n"},   // 0.67
      {5, 0.0f, "ClearCount: 0/Minute\n"},    // no measurable time yet
  };
  for (const Case& c : cases) {
    DebugData::Instance().ClearCount = c.count;
    const std::string report = DebugData::Instance().Report(c.seconds);
    EXPECT_TRUE(report.ends_with(c.line)) << c.count << " in " << c.seconds << " s: " << report;
  }
}

TEST_F(DebugDataTest, EachDumpReplacesTheFileAndGoesToTheLog) {
  DebugData::Instance().SetUsageMemory(120);
  DebugData::Instance().Dump();
  EXPECT_NE(ReadText(ReportFile()).find("UsageMemoryMax: 120M\n"), std::string::npos);
  DebugData::Instance().Clear();
  DebugData::Instance().SetUsageMemory(64);
  DebugData::Instance().Dump();
  const std::string second = ReadText(ReportFile());
  EXPECT_TRUE(second.starts_with("-->DebugData:\nUsageMemoryMax: 64M\n")) << second;
  EXPECT_EQ(second.find("120M"), std::string::npos);
  const auto logs = m_log.Messages(engine::LogType::Log);
  ASSERT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& m) { return m.starts_with("-->DebugData:"); }),
            2);
}

TEST_F(DebugDataTest, AFailedSaveIsLoggedAndTheReportStillReachesTheLog) {
  // A file where the folder should be: the folder cannot be made.
  std::ofstream(fs::path(PathHelper::PersistentDataPath()) / "Log") << "in the way";
  DebugData::Instance().Dump();
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(m_log.Contains("-->DebugData:\nUsageMemoryMax: 0M"));
}

}  // namespace
