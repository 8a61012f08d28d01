// Replays the chat client's fuzz corpora through the same checks in every plain test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/net/ChatFuzzChecks.h"

namespace com::tdnn::testing {
namespace {

using Check = std::string (*)(const uint8_t*, size_t);

// Hands each file of a corpus folder, read as raw bytes, to one check and expects the empty string
// that stands for good behaviour. A failing file is named and the loop goes on, so one run shows
// all the failures. Each test pairs a folder with its check.
void Replay(const char* name, Check check) {
  const auto folder = std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(check(bytes.data(), bytes.size()), "") << entry.path();
    ++files;
  }
  // An empty folder would otherwise pass without a single check.
  EXPECT_GT(files, 0);
}

TEST(ChatFuzzReplayTest, TokenAddressesCorpus) { Replay("TokenAddresses", CheckTokenAddresses); }
TEST(ChatFuzzReplayTest, ChatPushCorpus) { Replay("ChatPush", CheckPushHandlers); }
TEST(ChatFuzzReplayTest, ChatAnswerCorpus) { Replay("ChatAnswer", CheckAnswerDecoders); }

}  // namespace
}  // namespace com::tdnn::testing
