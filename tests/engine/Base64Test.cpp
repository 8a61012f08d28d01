#include "engine/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, RoundTripsAndReadsWhatTheClassLibraryReads) {
  const struct {
    std::string text;
    std::string base64;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"https://a.b/", "aHR0cHM6Ly9hLmIv"}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(engine::Base64Encode(bytes), c.base64);
    EXPECT_EQ(engine::Base64Decode(c.base64), bytes) << c.base64;
  }
  EXPECT_EQ(engine::Base64Decode(" Zm9v\r\nZg==\n"), (std::vector<uint8_t>{'f', 'o', 'o', 'f'}));
}

TEST(Base64Test, RefusesWhatIsNotBase64) {
  for (const char* text : {"Zm9", "Zm9v!", "Z===", "Zg==Zm9v", "Zm=v", "http://host/"}) {
    EXPECT_FALSE(engine::Base64Decode(text)) << text;
  }
}

}  // namespace
