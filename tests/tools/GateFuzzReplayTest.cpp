// Replays the seed corpus of the gate's packet reader fuzz target (the client's WebSocket
// receiver corpus) through the same check, so that every plain test run covers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/tools/GateFuzzChecks.h"

namespace {

TEST(GateFuzzReplayTest, GatePacketCorpus) {
  const auto folder = std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "GatePacket";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(testing_support::CheckGatePacketReader(bytes.data(), bytes.size()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
