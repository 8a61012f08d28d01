// The reader of outside JSON: where the size and nesting limits fall, what
// counts as nesting, and that a refused document reaches no reader.
#include "core/BoundedJson.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Lumora::GameFramework::BoundedJson;

std::string Nested(size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(BoundedJsonTest, CheckFindsTheFirstPointPastALimit) {
  const BoundedJson::Limits limits{64, 4};
  struct Case {
    const char* what;
    std::string text;
    std::string problem;  // empty: within the limits
  };
  const Case cases[] = {
      {"four levels", Nested(4), ""},
      {"five levels", Nested(5), "nested deeper than 4 levels at byte 4"},
      {"objects and arrays alike", R"({"a":[{"b":[1]}]})", ""},
      {"a fifth level of objects", R"({"a":[{"b":[{}]}]})", "nested deeper than 4 levels at byte 12"},
      {"levels closed before others open", "[[[[]]]] [[[[]]]]", ""},
      {"brackets in a string", R"(["[[[[[[[[", "{{{{{{"])", ""},
      {"an escaped quote keeps the string open", R"(["\"[[[[[[", 1])", ""},
      {"an escaped backslash closes it", R"(["\\", [[[[1]]]]])", "nested deeper than 4 levels at byte 10"},
      {"not JSON is the parser's to say", "]]]]]][[[[", ""},
      {"the size limit itself", std::string(64, ' '), ""},
      {"a byte over it", std::string(65, ' '), "65 bytes, more than the 64 allowed"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundedJson::Check(c.text, limits), c.problem) << c.what;
  EXPECT_EQ(BoundedJson::MaxDepth, 512u);
  EXPECT_EQ(BoundedJson::Check(Nested(512), {1 << 20}), "");
  EXPECT_EQ(BoundedJson::Check(Nested(513), {1 << 20}), "nested deeper than 512 levels at byte 512");
}

// The structure pass reads 64 bytes at a time; a string, an escape run or
// a level may straddle a block, and a backslash outside any string (not
// JSON) is read as the byte-wise pass reads it.
TEST(BoundedJsonTest, CheckAgreesWithAByteWiseReading) {
  // The rules, one byte at a time.
  const auto reference = [](const std::string& text, size_t maxDepth) -> std::string {
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (inString) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        if (++depth > maxDepth) return "nested deeper than " + std::to_string(maxDepth) + " levels at byte " +
                                       std::to_string(i);
      } else if ((c == ']' || c == '}') && depth > 0) {
        --depth;
      }
    }
    return {};
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string pad63(63, ' ');
  const Case cases[] = {
      {"a quote at the end of a block", pad63 + "\"[[[[[[\" [[[[[[[[]]]]"},
      {"an escape run across a block", std::string(62, ' ') + "\"\\\\\\\"[[[[[\" [[[[[[[]]"},
      {"an even run across a block", std::string(61, ' ') + "\"\\\\\\\\\" [[[[[[[[[[]]"},
      {"a string over many blocks", "\"" + std::string(300, '[') + "\" [[[[[[["},
      {"a backslash outside a string", "\\\"[[[[[[[[[[ \"[[[[[[["},
      {"a backslash outside, late", std::string(130, ' ') + "[]\\\"]] [[[[[[[[["},
      {"closes below zero, then opens", "]]]]]]]]" + pad63 + "[[[[[[[[[["},
      {"an unclosed string", "[[[\"" + std::string(100, '[')},
      {"brackets alone", std::string(200, '[')},
      {"a NUL inside", std::string("[[\0[[[[[[[[", 11)},
  };
  for (const Case& c : cases) {
    for (const size_t maxDepth : {size_t{0}, size_t{4}, size_t{7}, size_t{512}}) {
      EXPECT_EQ(BoundedJson::Check(c.text, {1 << 20, maxDepth}), reference(c.text, maxDepth))
          << c.what << ", " << maxDepth << " levels";
    }
  }
  // Random texts of the bytes that matter, with runs of every length;
  // backslashes outside strings only in some of them.
  std::mt19937 rng(11);
  const char outside[] = {'"', '[', ']', '{', '}', ' '};
  const char inside[] = {'"', '\\', '\\', '\\', '[', '{', ']', 'a'};
  for (int round = 0; round < 20000; ++round) {
    std::string text(rng() % 400, ' ');
    const bool strayBackslashes = round % 10 == 0;
    bool inString = false, escaped = false;
    for (char& c : text) {
      c = inString ? inside[rng() % 8] : strayBackslashes && rng() % 50 == 0 ? '\\' : outside[rng() % 6];
      if (inString) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      }
    }
    const size_t maxDepth = rng() % 10;
    ASSERT_EQ(BoundedJson::Check(text, {1 << 20, maxDepth}), reference(text, maxDepth))
        << text << " (" << maxDepth << " levels)";
  }
}

TEST(BoundedJsonTest, ParseTellsALimitFromTextThatIsNotJson) {
  const BoundedJson::Limits limits{1 << 20};
  EXPECT_EQ(BoundedJson::Parse(R"({"a": [1, 2]})", limits)["a"][1], 2);
  const auto fault = [&](const std::string& text, size_t maxBytes) {
    try {
      BoundedJson::Parse(text, {maxBytes});
    } catch (const BoundedJson::Error& e) {
      return std::pair{e.fault(), std::string(e.what())};
    }
    ADD_FAILURE() << "taken: " << text.substr(0, 40);
    return std::pair{BoundedJson::Fault::NotJson, std::string()};
  };
  EXPECT_EQ(fault(Nested(200000), 1 << 20).first, BoundedJson::Fault::TooDeep);
  EXPECT_EQ(fault("[1, 2, 3]", 8).first, BoundedJson::Fault::TooLarge);
  const auto [kind, message] = fault(R"({"a": ")" + std::string(100000, 'x'), 1 << 20);
  EXPECT_EQ(kind, BoundedJson::Fault::NotJson);
  EXPECT_TRUE(message.starts_with("not JSON: ")) << message;
  EXPECT_LT(message.size(), 400u) << "the parser's quote of the token is cut";
}

// A reader that counts what it was shown.
class CountingSax final : public nlohmann::json_sax<nlohmann::json> {
 public:
  int events = 0;
  bool null() override { return ++events > 0; }
  bool boolean(bool) override { return ++events > 0; }
  bool number_integer(number_integer_t) override { return ++events > 0; }
  bool number_unsigned(number_unsigned_t) override { return ++events > 0; }
  bool number_float(number_float_t, const string_t&) override { return ++events > 0; }
  bool string(string_t&) override { return ++events > 0; }
  bool binary(binary_t&) override { return ++events > 0; }
  bool start_object(std::size_t) override { return ++events > 0; }
  bool key(string_t&) override { return ++events > 0; }
  bool end_object() override { return ++events > 0; }
  bool start_array(std::size_t) override { return ++events > 0; }
  bool end_array() override { return ++events > 0; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

TEST(BoundedJsonTest, ADocumentPastALimitReachesNoReader) {
  CountingSax sax;
  std::string error;
  EXPECT_TRUE(BoundedJson::SaxParse("[1, {}]", sax, {1 << 20}, &error));
  EXPECT_EQ(sax.events, 5);
  EXPECT_EQ(error, "");
  sax.events = 0;
  EXPECT_FALSE(BoundedJson::SaxParse(Nested(513), sax, {1 << 20}, &error));
  EXPECT_EQ(sax.events, 0);
  EXPECT_EQ(error, "nested deeper than 512 levels at byte 512");
  EXPECT_FALSE(BoundedJson::SaxParse("[1, 2]", sax, {5}, &error));
  EXPECT_EQ(sax.events, 0);
  EXPECT_EQ(error, "6 bytes, more than the 5 allowed");
  // Not JSON: the reader is told and answers for itself.
  error.clear();
  EXPECT_FALSE(BoundedJson::SaxParse("[1,", sax, {1 << 20}, &error));
  EXPECT_EQ(error, "");
}

TEST(BoundedJsonTest, AnExcerptIsCutOnACharacterAndSaysTheWholeLength) {
  EXPECT_EQ(BoundedJson::Excerpt("short", 10), "short");
  EXPECT_EQ(BoundedJson::Excerpt("0123456789", 10), "0123456789");
  EXPECT_EQ(BoundedJson::Excerpt("0123456789abc", 10), "0123456789… (13 bytes)");
  // "维" is three bytes: a cut inside it keeps none of it.
  EXPECT_EQ(BoundedJson::Excerpt("ab维护cd", 4), "ab… (10 bytes)");
  EXPECT_EQ(BoundedJson::Excerpt("ab维护cd", 5), "ab维… (10 bytes)");
}

}  // namespace
