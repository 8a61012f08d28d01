// The reader of outside JSON: where the size and nesting limits fall, what
// counts as nesting, and that a refused document reaches no reader.
#include "core/BoundedJson.h"

#include <gtest/gtest.h>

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
