// Replays the network texture decode fuzzer's corpus as a plain test, and
// checks the cap on the seeds made for it.
#define LLVMFuzzerTestOneInput NetworkTextureFuzzOneInput
#include "fuzz/NetworkTextureFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "assets/FuzzReplay.h"
#include "common/EngineFixture.h"

namespace {

class NetworkTextureFuzzReplay : public testing_support::EngineTest {
 protected:
  engine::Texture2D* Decode(const char* seed) {
    std::ifstream in(fuzz_replay::CorpusFolder("NetworkTexture") / seed, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << seed;
    return engine::Texture2D::DecodeNetworkTexture(bytes);
  }
};

TEST_F(NetworkTextureFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("NetworkTexture", &NetworkTextureFuzzOneInput);
  EXPECT_GE(inputs, 5u);
}

TEST_F(NetworkTextureFuzzReplay, EightThousandOneHundredNinetyTwoPixelsASideAtMost) {
  engine::Texture2D* atCap = Decode("at-the-cap-8192x1.png");
  ASSERT_NE(atCap, nullptr);
  EXPECT_EQ(atCap->width(), 8192);
  EXPECT_EQ(Decode("above-the-cap-8193x1.png"), nullptr);
  EXPECT_EQ(Decode("huge-header.png"), nullptr);
  EXPECT_EQ(Decode("cut-in-idat.png"), nullptr);
  EXPECT_FALSE(m_log.Contains("LoadImage")) << "network bodies are refused without a log line";
}

}  // namespace
