#include "core/Debuger.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/EngineFixture.h"
#include "common/ProcessReset.h"
#include "core/DebugerDontUse.h"

namespace {

using Lumora::GameFramework::Debuger;
using Lumora::GameFramework::DontUse::DebugerDontUse;
using engine::LogType;

class LogFrontTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetClientProcess(); }
  void TearDown() override { testing_support::ResetClientProcess(); }
  testing_support::LogCapture log;
};

const std::regex kStamped(R"(^\[\d{2}:\d{2}:\d{2}\.\d{3}\] (.*)$)");

TEST_F(LogFrontTest, DebugerWritesErrorsBelowExceptionLevel) {
  Debuger::LogLevel = Debuger::Level::ERROR;
  Debuger::LogError("plain");
  Debuger::LogErrorFormat("{0} of {1:d2}", "file", 7);
  Debuger::LogLevel = Debuger::Level::EXCEPTION;
  Debuger::LogError("dropped");
  Debuger::LogLevel = Debuger::Level::DISABLE;
  Debuger::LogError("dropped too");
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  EXPECT_EQ(log.Entries()[0].message, "plain");  // no prefix
  EXPECT_EQ(log.Entries()[1].message, "file of 07");
}

TEST_F(LogFrontTest, DebugerScriptOnlyCallsDoNothing) {
  Debuger::Log("a");
  Debuger::LogWarning("b");
  Debuger::LogErrorWithoutPanel("c");
  Debuger::LogException("d");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LogFrontTest, WarningLevelDropsInfoAndStampsWarnings) {
  DebugerDontUse::LogLevel = DebugerDontUse::Level::WARNING;
  DebugerDontUse::Log("info");
  DebugerDontUse::LogWarning("careful");
  DebugerDontUse::LogError("broken");
  ASSERT_EQ(log.Entries().size(), 2u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(log.Entries()[0].message, m, kStamped)) << log.Entries()[0].message;
  EXPECT_EQ(m[1], "careful");
  EXPECT_EQ(log.Entries()[0].type, LogType::Warning);
  EXPECT_EQ(log.Entries()[1].message, "broken");
}

TEST_F(LogFrontTest, GatesOfEverySeverity) {
  struct Row {
    DebugerDontUse::Level level;
    size_t info, warnings, errors, exceptions;
  };
  const Row rows[] = {
      {DebugerDontUse::Level::LOG, 1, 1, 1, 1},       {DebugerDontUse::Level::WARNING, 0, 1, 1, 1},
      {DebugerDontUse::Level::ERROR, 0, 0, 1, 1},     {DebugerDontUse::Level::EXCEPTION, 0, 0, 0, 1},
      {DebugerDontUse::Level::DISABLE, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    log.Clear();
    DebugerDontUse::LogLevel = row.level;
    DebugerDontUse::Log("i");
    DebugerDontUse::LogWarning("w");
    DebugerDontUse::LogError("e");
    DebugerDontUse::LogException(std::runtime_error("x"));
    EXPECT_EQ(log.Count(LogType::Log), row.info) << static_cast<int>(row.level);
    EXPECT_EQ(log.Count(LogType::Warning), row.warnings) << static_cast<int>(row.level);
    EXPECT_EQ(log.Count(LogType::Error), row.errors) << static_cast<int>(row.level);
    EXPECT_EQ(log.Count(LogType::Exception), row.exceptions) << static_cast<int>(row.level);
  }
}

TEST_F(LogFrontTest, WithoutPanelEntriesCarryTheirMarker) {
  DebugerDontUse::LogErrorWithoutPanel("a");
  DebugerDontUse::LogErrorWithoutPanel("{0}+{1}", {1, 2});
  DebugerDontUse::LogErrorWithoutPanel(engine::FormatArg(42));
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].message, "LogErrorWithoutPanel:a");
  EXPECT_EQ(log.Entries()[1].message, "LogErrorWithoutPanel:1+2");
  EXPECT_EQ(log.Entries()[2].message, "42");
  for (const auto& e : log.Entries()) EXPECT_EQ(e.origin, DebugerDontUse::kWithoutPanelOrigin);
}

TEST_F(LogFrontTest, DisabledLevelStillWritesTheContextForm) {
  DebugerDontUse::LogLevel = DebugerDontUse::Level::DISABLE;
  DebugerDontUse::Log("i");
  DebugerDontUse::LogErrorWithoutPanel("x");
  DebugerDontUse::LogErrorWithoutPanel(engine::FormatArg("kept"), nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(log.Entries()[0].message, m, kStamped));
  EXPECT_EQ(m[1], "kept");
}

TEST_F(LogFrontTest, LogByByteAndFormats) {
  DebugerDontUse::LogByByte("abc");
  DebugerDontUse::LogFormat("{0:x2}", {255});
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_TRUE(log.Entries()[0].message.ends_with("] abc"));
  EXPECT_TRUE(log.Entries()[1].message.ends_with("] ff"));
}

TEST_F(LogFrontTest, StopwatchRunsBetweenStartAndStop) {
  DebugerDontUse::StartWatch("x");
  EXPECT_TRUE(DebugerDontUse::watch().IsRunning());
  DebugerDontUse::StopWatch("x");
  EXPECT_FALSE(DebugerDontUse::watch().IsRunning());
  EXPECT_GE(DebugerDontUse::watch().ElapsedSeconds(), 0.0);
}

}  // namespace
