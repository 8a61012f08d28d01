// Replays the seed corpora of the WAV image and TCP reader fuzz targets through the same
// checks, so that every plain test run covers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/net/TransportFuzzChecks.h"

namespace com::tdnn::testing {
namespace {
namespace transport_fuzz_replay_test {

void ReplayCorpus(const char* name, std::string (*check)(const uint8_t*, size_t)) {
  const auto folder = std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(check(bytes.data(), bytes.size()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(TransportFuzzReplayTest, WavImageCorpus) { ReplayCorpus("WavImage", CheckWavImage); }
TEST(TransportFuzzReplayTest, TCPReceiverCorpus) { ReplayCorpus("TCPReceiver", CheckTcpReceiver); }

}  // namespace transport_fuzz_replay_test
}  // namespace
}  // namespace com::tdnn::testing
