// Percent-encoding of request paths: what stays, what is encoded (each UTF-8
// byte on its own), and decoding that refuses malformed escapes.
#include "engine/Url.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(UrlTest, PathsKeepUnreservedCharactersAndTheirSlashes) {
  struct Case {
    std::string path;
    std::string encoded;
  };
  const Case cases[] = {
      {"ui/main_0a9f.bundle", "ui/main_0a9f.bundle"},
      {"A-Z.a_z~0-9", "A-Z.a_z~0-9"},
      {"odd dir/space name", "odd%20dir/space%20name"},
      {"a#b?c%41&d+e=f;g,h", "a%23b%3Fc%2541%26d%2Be%3Df%3Bg%2Ch"},
      {"\"quoted\" 'apos'", "%22quoted%22%20%27apos%27"},
      {"caf\xC3\xA9", "caf%C3%A9"},                       // é
      {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},  // 日本
      {"\xF0\x9F\x9A\xA2", "%F0%9F%9A%A2"},                // an emoji, four bytes
      {"back\\slash:colon@at", "back%5Cslash%3Acolon%40at"},
      {std::string("nul\0byte", 8), "nul%00byte"},
      {"//", "//"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentEncodePath(c.path), c.encoded) << c.path;
    EXPECT_EQ(PercentDecode(c.encoded), c.path) << c.encoded;
  }
  EXPECT_EQ(PercentEncodeSegment("a/b c"), "a%2Fb%20c");
}

TEST(UrlTest, DecodingTakesOnlyTwoHexDigitEscapes) {
  EXPECT_EQ(PercentDecode("a%2fb%2Fc"), "a/b/c");
  EXPECT_EQ(PercentDecode("plus+stays"), "plus+stays");
  EXPECT_EQ(PercentDecode("%2541"), "%41") << "decoded once";
  for (const char* bad : {"%", "a%", "a%4", "%G1", "%4G", "%u0041", "%%41", "%-1"}) {
    EXPECT_EQ(PercentDecode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace engine
