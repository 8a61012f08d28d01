// Dynamic values: map key rules (kind-sensitive, identity for containers, null and repeated
// keys refused, order kept past the point where the map builds its index) and the general
// conversion between primitive kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "net/rpc/Value.h"
#include "tests/net/MsgPackTestUtil.h"

namespace com::tdnn::common {
namespace {

using Reason = ValueConversionError::Reason;

TEST(ValueMapTest, KeysCompareByKindAndValue) {
  ValueMap map;
  map.Add(Value(5), "int32");
  map.Add(Value(5LL), "int64");
  map.Add(Value(static_cast<unsigned char>(5)), "uint8");
  map.Add(Value("5"), "text");
  map.Add(Value(true), "bool");
  map.Add(Value(Timestamp{5}), "timestamp");
  EXPECT_EQ(map.Size(), 6u);
  EXPECT_EQ(*map.FindKey(Value(5LL)), Value("int64"));
  EXPECT_EQ(*map.Find("5"), Value("text"));
  EXPECT_EQ(map.FindKey(Value(static_cast<short>(5))), nullptr);
  EXPECT_THROW(map.Add(Value(5), "again"), std::invalid_argument);
  EXPECT_THROW(map.Add(Value(), 1), std::invalid_argument);
  // Containers are keys by identity: an equal one is another key and is never found.
  map.Add(Value(Bytes{1}), 1);
  map.Add(Value(Bytes{1}), 2);
  EXPECT_EQ(map.Size(), 8u);
  EXPECT_EQ(map.FindKey(Value(Bytes{1})), nullptr);
}

TEST(ValueMapTest, LargeMapsKeepOrderAndFindEveryKey) {
  ValueMap map;
  for (int i = 0; i < 1000; ++i) map.Add(Value(std::to_string(i)), i);
  for (int i = 0; i < 1000; ++i) map.Add(Value(static_cast<long long>(i)), -i);
  ASSERT_EQ(map.Size(), 2000u);
  int expected = 0;
  for (const auto& [k, v] : map) {
    if (expected < 1000) {
      EXPECT_EQ(k, Value(std::to_string(expected)));
    }
    ++expected;
  }
  for (int i = 0; i < 1000; ++i) {
    ASSERT_NE(map.Find(std::to_string(i)), nullptr) << i;
    EXPECT_EQ(*map.Find(std::to_string(i)), Value(i));
    EXPECT_EQ(*map.FindKey(Value(static_cast<long long>(i))), Value(-i));
    EXPECT_EQ(map.FindKey(Value(i)), nullptr);
  }
  EXPECT_THROW(map.Add(Value("999"), 0), std::invalid_argument);
  const ValueMap copy = map;
  EXPECT_EQ(copy, map);
  EXPECT_EQ(*copy.Find("500"), Value(500));
}

TEST(ValueMapTest, FloatKeysFollowNumericEquality) {
  ValueMap map;
  map.Add(Value(0.0), 1);
  EXPECT_THROW(map.Add(Value(-0.0), 2), std::invalid_argument);
  map.Add(Value(std::nan("")), 3);
  EXPECT_THROW(map.Add(Value(std::nan("")), 4), std::invalid_argument);
  map.Add(Value(0.0f), 5);  // another kind
  EXPECT_EQ(map.Size(), 3u);
}

struct ConvertCase {
  const char* name;
  std::function<Value()> convert;
  Value expected;  // null: the conversion must fail with `reason`
  Reason reason = Reason::InvalidCast;
};

TEST(ConvertToTest, ConvertsBetweenPrimitiveKinds) {
  const Value int8v(static_cast<signed char>(5));
  const Value uint8v(static_cast<unsigned char>(200));
  const Value big(static_cast<unsigned long long>(1) << 40);
  const Value negative(-1);
  const std::vector<ConvertCase> cases = {
      {"int8 as int64", [&] { return Value(ConvertTo<long long>(int8v)); }, Value(5LL)},
      {"int8 as int32", [&] { return Value(ConvertTo<int>(int8v)); }, Value(5)},
      {"uint8 200 as int32", [&] { return Value(ConvertTo<int>(uint8v)); }, Value(200)},
      {"uint8 200 as int8", [&] { return Value(ConvertTo<signed char>(uint8v)); }, Value(),
       Reason::Overflow},
      {"uint8 as uint8", [&] { return Value(ConvertTo<unsigned char>(uint8v)); },
       Value(static_cast<unsigned char>(200))},
      {"2^40 as int32", [&] { return Value(ConvertTo<int>(big)); }, Value(), Reason::Overflow},
      {"2^40 as int64", [&] { return Value(ConvertTo<long long>(big)); }, Value(1LL << 40)},
      {"-1 as uint32", [&] { return Value(ConvertTo<unsigned>(negative)); }, Value(),
       Reason::Overflow},
      {"-1 as int16", [&] { return Value(ConvertTo<short>(negative)); },
       Value(static_cast<short>(-1))},
      {"uint64 max as int64", [] { return Value(ConvertTo<long long>(Value(~0ull))); }, Value(),
       Reason::Overflow},
      {"2.5 as int32 (half to even)", [] { return Value(ConvertTo<int>(Value(2.5))); }, Value(2)},
      {"3.5 as int32", [] { return Value(ConvertTo<int>(Value(3.5))); }, Value(4)},
      {"-2.5f as int32", [] { return Value(ConvertTo<int>(Value(-2.5f))); }, Value(-2)},
      {"-0.4 as uint8", [] { return Value(ConvertTo<unsigned char>(Value(-0.4))); },
       Value(static_cast<unsigned char>(0))},
      {"2147483647.5 as int32", [] { return Value(ConvertTo<int>(Value(2147483647.5))); }, Value(),
       Reason::Overflow},
      {"2^63 as int64", [] { return Value(ConvertTo<long long>(Value(9223372036854775808.0))); },
       Value(), Reason::Overflow},
      {"NaN as int32", [] { return Value(ConvertTo<int>(Value(std::nan("")))); }, Value(),
       Reason::Overflow},
      {"true as int32", [] { return Value(ConvertTo<int>(Value(true))); }, Value(1)},
      {"\" -12 \" as int32", [] { return Value(ConvertTo<int>(Value(" -12 "))); }, Value(-12)},
      {"\"+7\" as uint16", [] { return Value(ConvertTo<unsigned short>(Value("+7"))); },
       Value(static_cast<unsigned short>(7))},
      {"\"1.0\" as int32", [] { return Value(ConvertTo<int>(Value("1.0"))); }, Value(),
       Reason::Format},
      {"\"99999999999\" as int32", [] { return Value(ConvertTo<int>(Value("99999999999"))); },
       Value(), Reason::Overflow},
      {"char A as int32", [] { return Value(ConvertTo<int>(Value(u'A'))); }, Value(65)},
      {"null as int32", [] { return Value(ConvertTo<int>(Value())); }, Value()},
      {"list as int32", [] { return Value(ConvertTo<int>(Value(ValueList{}))); }, Value()},
      {"bytes as int32", [] { return Value(ConvertTo<int>(Value(Bytes{1}))); }, Value()},
      {"int8 as double", [&] { return Value(ConvertTo<double>(int8v)); }, Value(5.0)},
      {"float as double", [] { return Value(ConvertTo<double>(Value(1.5f))); }, Value(1.5)},
      {"double as float", [] { return Value(ConvertTo<float>(Value(0.5))); }, Value(0.5f)},
      {"\"1,000.5e1\" as double", [] { return Value(ConvertTo<double>(Value("1,000.5e1"))); },
       Value(10005.0)},
      {"\"-Infinity\" as double", [] { return Value(ConvertTo<double>(Value("-Infinity"))); },
       Value(-std::numeric_limits<double>::infinity())},
      {"\"abc\" as double", [] { return Value(ConvertTo<double>(Value("abc"))); }, Value(),
       Reason::Format},
      {"char as double", [] { return Value(ConvertTo<double>(Value(u'A'))); }, Value()},
      {"0 as bool", [] { return Value(ConvertTo<bool>(Value(0))); }, Value(false)},
      {"uint8 200 as bool", [&] { return Value(ConvertTo<bool>(uint8v)); }, Value(true)},
      {"0.0 as bool", [] { return Value(ConvertTo<bool>(Value(0.0))); }, Value(false)},
      {"\" TRUE \" as bool", [] { return Value(ConvertTo<bool>(Value(" TRUE "))); }, Value(true)},
      {"\"yes\" as bool", [] { return Value(ConvertTo<bool>(Value("yes"))); }, Value(),
       Reason::Format},
      {"null as bool", [] { return Value(ConvertTo<bool>(Value())); }, Value()},
      {"int8 as text", [&] { return Value(ConvertTo<std::string>(int8v)); }, Value("5")},
      {"-1 as text", [&] { return Value(ConvertTo<std::string>(negative)); }, Value("-1")},
      {"true as text", [] { return Value(ConvertTo<std::string>(Value(true))); }, Value("True")},
      {"1.5 as text", [] { return Value(ConvertTo<std::string>(Value(1.5))); }, Value("1.5")},
      {"1e20 as text", [] { return Value(ConvertTo<std::string>(Value(1e20))); }, Value("1E+20")},
      {"char as text", [] { return Value(ConvertTo<std::string>(Value(u'\u00e9'))); },
       Value("\xC3\xA9")},
      {"timestamp as text", [] { return Value(ConvertTo<std::string>(Value(Timestamp{0}))); },
       Value("01/01/1970 00:00:00")},
      {"bytes as text", [] { return Value(ConvertTo<std::string>(Value(Bytes{1}))); }, Value()},
      {"null as text", [] { return Value(ConvertTo<std::string>(Value())); }, Value()},
      {"null as optional text",
       [] { return Value(ConvertTo<std::optional<std::string>>(Value()).has_value()); },
       Value(false)},
      {"5 as optional text", [] { return Value(*ConvertTo<std::optional<std::string>>(Value(5))); },
       Value("5")},
      {"bytes as bytes",
       [] {
         return Value(ConvertTo<Bytes>(Value(Bytes{1, 2})));
       },
       Value(Bytes{1, 2})},
      {"text as bytes", [] { return Value(ConvertTo<Bytes>(Value("a"))); }, Value()},
      {"list as list", [] { return Value(ConvertTo<ValueList>(Value(ValueList{1}))); },
       Value(ValueList{1})},
      {"map as list", [] { return Value(ConvertTo<ValueList>(Value(ValueMap()))); }, Value()},
      {"null as map", [] { return Value(ConvertTo<ValueMap>(Value())); }, Value()},
      {"text as char", [] { return Value(ConvertTo<char16_t>(Value("x"))); }, Value(u'x')},
      {"70000 as char", [] { return Value(ConvertTo<char16_t>(Value(70000))); }, Value(),
       Reason::Overflow},
  };
  for (const auto& c : cases) {
    if (c.expected.IsNull()) {
      try {
        const Value got = c.convert();
        ADD_FAILURE() << c.name << " gave " << got.DebugString();
      } catch (const ValueConversionError& e) {
        EXPECT_EQ(e.GetReason(), c.reason) << c.name << ": " << e.what();
      }
    } else {
      try {
        EXPECT_EQ(c.convert(), c.expected) << c.name;
      } catch (const std::exception& e) {
        ADD_FAILURE() << c.name << " failed: " << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace com::tdnn::common
