// JSON coder: the parser's lenient rules, its error texts with UTF-16 offsets of the
// normalised text, its nesting cap, and the ASCII writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "net/rpc/Json.h"
#include "tests/net/MsgPackTestUtil.h"

namespace com::tdnn::common {
namespace {

TEST(JsonParserTest, LenientForms) {
  struct Case {
    const char* json;
    const char* key;
    Value expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {R"({"a":1,})", "a", Value(1LL)},
      {R"({"a":[1,2,],})", "a", Value(ValueList{Value(1LL), Value(2LL)})},
      {R"({"a":1}xyz)", "a", Value(1LL)},
      {R"({"a":TRUE})", "a", Value(true)},
      {R"({"a":Null})", "a", Value()},
      {R"({"a":FaLsE})", "a", Value(false)},
      {R"({"a":9223372036854775807})", "a", Value(9223372036854775807LL)},
      {R"({"a":-9223372036854775808})", "a", Value(INT64_MIN)},
      {R"({"a":9223372036854775808})", "a", Value(9223372036854775808ULL)},
      {R"({"a":18446744073709551615})", "a", Value(18446744073709551615ULL)},
      {R"({"a":007})", "a", Value(7LL)},
      {R"({"a":+5})", "a", Value(5LL)},
      {R"({"a":-0})", "a", Value(0LL)},
      {R"({"a":1.5e3})", "a", Value(1500.0)},
      {R"({"a":.5})", "a", Value(0.5)},
      {R"({"a":5.})", "a", Value(5.0)},
      {R"({"a":-2E-2})", "a", Value(-0.02)},
      {R"({"a":1e400})", "a", Value(inf)},
      {R"({"a":Infinity})", "a", Value(inf)},
      {R"({"a":inf})", "a", Value(inf)},
      {R"({"a":"\u00e9"})", "a", Value("\xC3\xA9")},
      {R"({"a":"\u00E9\u4e2D"})", "a", Value("\xC3\xA9\xE4\xB8\xAD")},
      {R"({"a":"x\qy"})", "a", Value("xy")},
      {R"({"a":"\"\\\/\b\f\n\r\t"})", "a", Value("\"\\/\b\f\n\r\t")},
      {R"({"a":"\ud83d\ude00"})", "a", Value("\xF0\x9F\x98\x80")},
      {R"({"a":"\ud83d"})", "a", Value("\xEF\xBF\xBD")},
      {R"({"a":"\ude00!"})", "a", Value("\xEF\xBF\xBD!")},
      {"{\"a\":\"tab\there\nline\"}", "a", Value("tab\there\nline")},
      {"{\"\xC3\xA9\":1}", "\xC3\xA9", Value(1LL)},
      // Unicode white space between tokens: no-break space and ideographic space.
      {"\xC2\xA0{\xE3\x80\x80\"a\"\xC2\xA0:\xE3\x80\x80"
       "2}",
       "a", Value(2LL)},
      // A decomposed key is normalised to its composed form.
      {"{\"e\xCC\x81\":3}", "\xC3\xA9", Value(3LL)},
      {R"({"a":{"b":[{},[]]}})", "a",
       Value(ValueMap{{Value("b"), Value(ValueList{Value(ValueMap()), Value(ValueList())})}})},
  };
  for (const auto& c : cases) {
    try {
      const ValueMap map = Json::ParseObject(c.json);
      const Value* v = map.Find(c.key);
      ASSERT_NE(v, nullptr) << c.json;
      EXPECT_EQ(*v, c.expected) << c.json << " gave " << v->DebugString();
    } catch (const JsonException& e) {
      ADD_FAILURE() << c.json << ": " << e.what();
    }
  }
  const ValueMap nan = Json::ParseObject(R"({"a":nan,"b":NaN})");
  EXPECT_TRUE(std::isnan(nan.Find("a")->AsFloat64()));
  EXPECT_TRUE(std::isnan(nan.Find("b")->AsFloat64()));
}

TEST(JsonParserTest, KeepsTextOrder) {
  const ValueMap map = Json::ParseObject(R"({"z":1,"a":2,"m":3})");
  std::string order;
  for (const auto& [k, v] : map) order += k.AsString();
  EXPECT_EQ(order, "zam");
}

struct ErrorCase {
  std::string json;
  std::string message;
};

TEST(JsonParserTest, MalformedTextMessages) {
  const std::vector<ErrorCase> cases = {
      {"", "Json Parser: content error. Null or empty content."},
      {" \n\t", "Json Parser: content error. Null or empty content."},
      {"\xE3\x80\x80", "Json Parser: content error. Null or empty content."},
      {"{\"a\":\"\xFF\"}", "Json Parser: content error. Include invalid Unicode."},
      {"{\"a\":\"\xED\xA0\x80\"}", "Json Parser: content error. Include invalid Unicode."},
      {R"({"a":1,"a":2})", "Json Parser: reduplicated key: \"a\", offset 12"},
      {R"({"a":1,"a":{}})", "Json Parser: reduplicated key: \"a\", offset 11"},
      {R"({{)", "Json Parser: content error, '{' at improper place. Offset 1"},
      {R"({"a":1[)", "Json Parser: content error, '[' at improper place. Offset 6"},
      {R"({"a" "b"})", "Json Parser: content error. Require ':' or ','. Offset 5"},
      {R"({"a":1 "b":2})", "Json Parser: content error. Require ':' or ','. Offset 7"},
      {R"({"a":1,,})", "Json Parser: content error. ',' at error position. Offset 7"},
      {R"({,)", "Json Parser: content error. ',' at error position. Offset 1"},
      {R"({:)", "Json Parser: content error. ':' at error position. Offset 1"},
      {R"({"a"::)", "Json Parser: content error. ':' at error position. Offset 5"},
      {R"({"a":})", "Json Parser: content error, '}' at improper place. Offset 5"},
      {R"({"a"})", "Json Parser: content error, '}' at improper place. Offset 4"},
      {R"({"a":[})", "Json Parser: content error, '}' at improper place. Offset 6"},
      {R"(})", "Json Parser: content error, '}' at improper place. Offset 0"},
      {R"({"a":1])", "Json Parser: content error, ']' at improper place. Offset 6"},
      {R"({abc})", "Json Parser: content error. Require '\"' or ':' or ','. Offset 1"},
      {R"({"a":1 x})", "Json Parser: content error. Require '\"' or ':' or ','. Offset 7"},
      {R"({"a":xyz})", "Json Parser: content error. Unparseable content. Offset 5"},
      {R"({"a":tru})", "Json Parser: content error. Unparseable content. Offset 5"},
      {R"({"a":1.2.3})",
       "Json Parser: content error. Unparseable content, invalid number. Offset 10"},
      {R"({"a":1e5e6})",
       "Json Parser: content error. Unparseable content, invalid number. Offset 10"},
      {R"({"a":18446744073709551616})", "Json Parser: content error. Invalid number. Offset 25"},
      {R"({"a":-9223372036854775809})", "Json Parser: content error. Invalid number. Offset 25"},
      {R"({"a":-})", "Json Parser: content error. Invalid number. Offset 6"},
      {R"({"a":1-2})", "Json Parser: content error. Invalid number. Offset 8"},
      {R"({"a":e5})", "Json Parser: content error. Invalid number. Offset 7"},
      {R"({"a":1e})", "Json Parser: content error. Invalid number. Offset 7"},
      {R"({"a":-Infinity})", "Json Parser: content error. Invalid number. Offset 6"},
      {R"({"a":"abc)", "Json Parser: content error, json truncated in string value."},
      {R"({"abc)", "Json Parser: content error, json truncated in string value."},
      {R"({"a":"abc\)", "Json Parser: content error, json truncated after '\\'."},
      {R"({"a":"\u00e)", "Json Parser: content error, json truncated after '\\u'."},
      {R"({"a":"\u00e9)", "Json Parser: content error, json truncated after '\\u'."},
      {R"({"a":"\u00g9"})", "Json Parser: content error, invalid hex number for '\\u'. Offset 8"},
      // Offsets count UTF-16 units: the emoji is two, the accented letter one.
      {"{\"\xC3\xA9\xF0\x9F\x98\x80\":1,,}",
       "Json Parser: content error. ',' at error position. Offset 9"},
      // ... of the normalised text: e + combining accent becomes one unit.
      {"{\"e\xCC\x81\":1,,}", "Json Parser: content error. ',' at error position. Offset 7"},
  };
  for (const auto& c : cases) {
    try {
      Json::ParseObject(c.json);
      ADD_FAILURE() << c.json << " parsed";
    } catch (const InvalidJsonException& e) {
      EXPECT_EQ(e.what(), c.message) << c.json;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.json << " failed otherwise: " << e.what();
    }
  }
}

TEST(JsonParserTest, RootsOfOtherTypes) {
  const std::vector<ErrorCase> cases = {
      {"[1,2]", "Array"}, {"5", "Int64"},         {"18446744073709551615", "UInt64"},
      {"1.5", "Double"},  {"\"x\"", "String"},    {"true", "Boolean"},
      {"null", "Null"},   {R"({"a":1)", "Empty"}, {R"({"a":[1,2])", "Empty"},
  };
  for (const auto& c : cases) {
    try {
      Json::ParseObject(c.json);
      ADD_FAILURE() << c.json << " parsed";
    } catch (const JsonTypeException& e) {
      EXPECT_EQ(e.what(),
                "Json Parser: want the Dictionary type, but the parsed type is " + c.message + ".")
          << c.json;
    }
  }
}

TEST(JsonParserTest, InnerCauses) {
  try {
    Json::ParseObject(R"({"a":1,"a":2})");
    FAIL();
  } catch (const InvalidJsonException& e) {
    EXPECT_THROW(std::rethrow_exception(e.InnerException()), std::invalid_argument);
  }
  try {
    Json::ParseObject(R"({"a":1-2})");
    FAIL();
  } catch (const InvalidJsonException& e) {
    EXPECT_TRUE(e.InnerException());
  }
}

TEST(JsonParserTest, NestingIsCappedAt512Levels) {
  auto nested = [](int arrays) {
    return "{\"a\":" + std::string(static_cast<size_t>(arrays), '[') +
           std::string(static_cast<size_t>(arrays), ']') + "}";
  };
  EXPECT_NO_THROW(Json::ParseObject(nested(511)));  // 512 levels with the root object
  try {
    Json::ParseObject(nested(512));
    FAIL();
  } catch (const InvalidJsonException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Json Parser: content error, containers nested deeper than 512 levels. Offset 516");
  }
  // A megabyte of brackets fails cleanly.
  EXPECT_THROW(Json::ParseObject("{\"a\":" + std::string(1 << 20, '[')), InvalidJsonException);
}

TEST(JsonStringifyTest, WritesCompactAscii) {
  struct Case {
    Value value;
    std::string json;
  };
  const std::vector<Case> cases = {
      {Value(ValueMap{{Value("a"), Value(ValueList{1, true, nullptr})}}), R"({"a":[1,true,null]})"},
      {Value("\xC3\xA9"), R"("\u00e9")"},
      {Value("a/b"), R"("a/b")"},
      {Value("\t"), R"("\t")"},
      {Value("\b\f\n\r\"\\"), R"("\b\f\n\r\"\\")"},
      {Value(std::string("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")"},
      {Value("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},
      {Value("\xE4\xB8\xAD"), R"("\u4e2d")"},
      {Value(u'A'), "65"},
      {Value(static_cast<signed char>(-5)), "-5"},
      {Value(18446744073709551615ULL), "18446744073709551615"},
      {Value(1.5), "1.5"},
      {Value(1e20), "1E+20"},
      {Value(0.1f), "0.1"},
      {Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {Value(std::numeric_limits<double>::infinity()), "Infinity"},
      {Value(Bytes{1, 255}), "[1,255]"},
      {Value(Timestamp::FromDateTime(engine::DateTime::FromParts(2024, 1, 2, 3, 4, 5))),
       R"("2024-01-02 03:04:05")"},
      {Value(ValueMap()), "{}"},
      {Value(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Json::ToString(c.value), c.json) << c.value.DebugString();
  }
  EXPECT_EQ(Json::ToString(cases[0].value).size(), 19u);
}

TEST(JsonStringifyTest, MapKeysMustBeText) {
  try {
    Json::ToString(Value(ValueMap{{Value(1), Value("x")}}));
    FAIL();
  } catch (const UnsupportedTypeException& e) {
    EXPECT_STREQ(e.what(), "TdJson unsupported object key type: int32");
  }
}

TEST(JsonTest, WrittenTextReadsBack) {
  ValueMap map;
  map.Add("text", "h\xC3\xA9llo \"w\" \xF0\x9F\x98\x80\n");
  map.Add("n", -12LL);
  map.Add("u", 18446744073709551615ULL);
  map.Add("d", 0.1);
  map.Add("list", ValueList{1LL, "x", nullptr, ValueList{}, ValueMap{{Value("k"), Value(false)}}});
  const std::string json = Json::ToString(Value(map));
  for (const char c : json) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(Json::ParseObject(json), map);
}

}  // namespace
}  // namespace com::tdnn::common
