// Replays the fuzz targets' seed corpora and the inputs the fuzzers once found through the
// same checks, so that every plain test run covers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/net/FuzzChecks.h"

namespace com::tdnn::testing {
namespace {
namespace net_fuzz_replay_test {

using Check = std::string (*)(const uint8_t*, size_t);

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReplayCorpus(const char* name, Check check) {
  const auto folder =
      std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::vector<uint8_t> bytes = ReadFile(entry.path());
    EXPECT_EQ(check(bytes.data(), bytes.size()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(FuzzReplayTest, MsgUnpackerCorpus) { ReplayCorpus("MsgUnpacker", CheckMsgUnpacker); }
TEST(FuzzReplayTest, PacketReaderCorpus) { ReplayCorpus("PacketReader", CheckPacketReader); }
TEST(FuzzReplayTest, WebSocketReceiverCorpus) { ReplayCorpus("WebSocketReceiver", CheckWebSocketReceiver); }
TEST(FuzzReplayTest, JsonParserCorpus) { ReplayCorpus("JsonParser", CheckJsonParser); }

}  // namespace net_fuzz_replay_test
}  // namespace
}  // namespace com::tdnn::testing
