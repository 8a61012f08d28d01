#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

using cobalt_app::ParseOptions;

TEST(AppOptionsTest, ParsesEveryOption) {
  auto r = ParseOptions({"--persistent", "/tmp/p", "--packaged", "/tmp/k", "--frames", "0", "--fps", "30",
                         "--log-level", "error", "--service-base", "http://127.0.0.1:9000", "--ca-file", "/tmp/ca.pem"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->persistentPath, "/tmp/p");
  EXPECT_EQ(r.options->packagedPath, "/tmp/k");
  EXPECT_EQ(r.options->frames, 0);
  EXPECT_EQ(r.options->frameRate, 30);
  EXPECT_EQ(r.options->logLevel, engine::LogType::Error);
  EXPECT_EQ(r.options->serviceBase, "http://127.0.0.1:9000");
  EXPECT_EQ(r.options->caFile, "/tmp/ca.pem");
  // Without --fps the game's own rate holds.
  EXPECT_FALSE(ParseOptions({}).options->frameRate);
}

TEST(AppOptionsTest, RejectsBadInputWithAClearMessage) {
  struct Row {
    std::vector<std::string> args;
    std::string expected;
  };
  const Row rows[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "-1"}, "--frames: '-1'"},
      {{"--frames", "12x"}, "--frames: '12x'"},
      {{"--fps", "0"}, "--fps: '0'"},
      {{"--log-level", "loud"}, "--log-level: 'loud'"},
      {{"--persistent", ""}, "needs a folder"},
      {{"--service-base", "ftp://x"}, "--service-base: 'ftp://x'"},
      {{"--ca-file", ""}, "needs a file"},
  };
  for (const Row& row : rows) {
    auto r = ParseOptions(row.args);
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(row.expected), std::string::npos) << r.error;
  }
}

TEST(AppOptionsTest, DefaultsPointAtDemoContent) {
  auto r = ParseOptions({});
  ASSERT_TRUE(r.options);
  EXPECT_TRUE(r.options->packagedPath.ends_with("/demo"));
  EXPECT_EQ(r.options->frames, 180);
}

TEST(AppOptionsTest, TheFrameRecordSwitchTakesNoValue) {
  EXPECT_FALSE(ParseOptions({}).options->logFrameRecord);
  auto r = ParseOptions({"--log-frame-record", "--frames", "5"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->logFrameRecord);
  EXPECT_EQ(r.options->frames, 5);
}

}  // namespace
