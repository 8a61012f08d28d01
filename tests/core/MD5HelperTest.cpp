#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "common/TempDir.h"
#include "core/MD5Helper.h"

namespace {

using Lumora::GameFramework::MD5Helper;

TEST(MD5HelperTest, KnownDigestsInLowercaseHex) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& [text, md5] : cases) EXPECT_EQ(MD5Helper::GetMd5(text), md5) << text;
  const std::vector<uint8_t> raw{0x00, 0x0f, 0xab, 0xff};
  EXPECT_EQ(MD5Helper::CalcMd5StringFromHash(raw), "000fabff");
}

TEST(MD5HelperTest, OnlyTheFormItGivesIsMd5Text) {
  EXPECT_TRUE(MD5Helper::IsMd5Text(MD5Helper::GetMd5("abc")));
  EXPECT_TRUE(MD5Helper::IsMd5Text("0123456789abcdef0123456789abcdef"));
  for (const char* text : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                           "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg",
                           "0123456789abcdef 123456789abcdef"}) {
    EXPECT_FALSE(MD5Helper::IsMd5Text(text)) << text;
  }
}

// Every byte value in every place: only the sixteen lower-case digits pass,
// whatever their neighbours ('/', ':', '`', 'g' and bytes above 0x7F sit
// next to the ranges).
TEST(MD5HelperTest, EachPlaceTakesOnlyTheSixteenDigits) {
  const std::string good = "0123456789abcdef0123456789abcdef";
  for (int at = 0; at < 32; ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text = good;
      text[at] = static_cast<char>(byte);
      const bool digit = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f');
      ASSERT_EQ(MD5Helper::IsMd5Text(text), digit) << "byte " << byte << " at " << at;
    }
  }
}

TEST(MD5HelperTest, TextAndItsUtf8BytesAgree) {
  const std::string text = "Cobalt Harbor9.01\xE6\xAD\xA3\xE6\xB5\x8B";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(MD5Helper::GetMd5(text), MD5Helper::GetMd5(bytes));
  EXPECT_EQ(MD5Helper::GetMd5(text).size(), 32u);
}

TEST(MD5HelperTest, FileIsHashedAcrossBlocks) {
  testing_support::TempDir dir;
  // Longer than one read block and not a multiple of it.
  std::vector<uint8_t> bytes((5u << 19) + 17);
  std::mt19937 random(7);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  const auto file = dir / "data.bin";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(MD5Helper::GetFileMd5(file.string()), MD5Helper::GetMd5(bytes));

  std::ofstream(dir / "empty.bin", std::ios::binary);
  EXPECT_EQ(MD5Helper::GetFileMd5((dir / "empty.bin").string()), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD5Helper::GetFileMd5((dir / "missing.bin").string()), "");
  EXPECT_EQ(MD5Helper::GetFileMd5(dir.String()), "");  // a folder cannot be read
}

}  // namespace
