// Replays the video fuzz target's corpus through its check, and with it
// clips made here cut short and with bytes flipped at fixed places, so that
// every plain test run covers broken containers and bitstreams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "tests/platform/video/VideoFuzzCheck.h"
#include "tools/VideoClipMaker.h"

namespace {
namespace video_fuzz_replay_test {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VideoFuzzReplayTest, TheCorpusHolds) {
  // Built from the source folder, so the test finds the corpus whatever directory it is run from.
  const auto folder = std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "VideoDecode";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::vector<uint8_t> bytes = ReadFile(entry.path());
    // The check returns an empty string when the input held, otherwise what broke, which then
    // appears in the failure.
    EXPECT_EQ(video_fuzz::CheckVideoBytes(bytes.data(), bytes.size()), "") << entry.path();
    ++files;
  }
  // An empty folder would otherwise pass without having checked anything.
  EXPECT_GT(files, 0);
}

TEST(VideoFuzzReplayTest, CutAndFlippedClipsHold) {
  testing_support::TempDir dir;
  for (const char* extension : {".mp4", ".avi", ".webm"}) {
    cobaltpack::SolidClip recipe;
    recipe.width = 24;
    recipe.height = 16;
    recipe.frameRate = 5;
    recipe.frames = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}, {0, 200, 200, 255}};
    const std::string path = (dir / (std::string("clip") + extension)).string();
    std::string error;
    ASSERT_TRUE(cobaltpack::MakeSolidClip(path, recipe, error)) << error;
    const std::vector<uint8_t> clip = ReadFile(path);
    ASSERT_FALSE(clip.empty());
    // The undamaged clip goes first, so a failure further down can be put down to the damage.
    EXPECT_EQ(video_fuzz::CheckVideoBytes(clip.data(), clip.size()), "") << extension;
    for (size_t cut = 1; cut < 24; ++cut) {
      // Multiplies before dividing, so little is lost to rounding: 2400 bytes are cut to 100, 200
      // and so on up to 2300.
      const size_t size = clip.size() * cut / 24;
      EXPECT_EQ(video_fuzz::CheckVideoBytes(clip.data(), size), "") << extension << " cut to " << size;
    }
    // The + 1 keeps the step above zero for a clip under 40 bytes, where the loop would never end,
    // and limits it to 40 places: 4000 bytes give steps of 101.
    for (size_t at = 0; at < clip.size(); at += clip.size() / 40 + 1) {
      // A fresh copy each time, so the damage doesn't add up.
      std::vector<uint8_t> flipped = clip;
      for (size_t i = at; i < flipped.size() && i < at + 4; ++i) flipped[i] = static_cast<uint8_t>(~flipped[i]);
      EXPECT_EQ(video_fuzz::CheckVideoBytes(flipped.data(), flipped.size()), "") << extension << " flipped at " << at;
    }
  }
}

}  // namespace video_fuzz_replay_test
}  // namespace
