// MessagePack coder: the format each value kind is written in, the kind each format reads
// into, the failures with their messages, the byte-range entry point, and the nesting cap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "net/rpc/MsgPacker.h"
#include "net/rpc/MsgUnpacker.h"
#include "tests/net/MsgPackTestUtil.h"

namespace com::tdnn::msgpack {
namespace {

using common::Bytes;
using common::Timestamp;
using common::Value;
using common::ValueKind;
using common::ValueList;
using common::ValueMap;
using testing::Hex;
using testing::ToHex;

std::vector<uint8_t> PackValue(const Value& v) {
  std::vector<uint8_t> out;
  MsgPacker::Pack(out, v);
  return out;
}

// Wraps a value as {"v": value} so it can stand as a root.
std::vector<uint8_t> InMap(const std::vector<uint8_t>& value) {
  std::vector<uint8_t> out = Hex("81 A1 76");
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

Value UnpackValue(const std::vector<uint8_t>& encodedValue) {
  ValueMap map = MsgUnpacker::Unpack(InMap(encodedValue));
  return *map.Find("v");
}

Timestamp Utc(int year, int month, int day, int h, int m, int s, int ms = 0) {
  return Timestamp::FromDateTime(engine::DateTime::FromParts(year, month, day, h, m, s, ms));
}

struct EncodeCase {
  const char* name;
  Value value;
  const char* hex;
};

TEST(MsgPackerTest, WritesEachKindInItsFormat) {
  const std::vector<EncodeCase> cases = {
      {"null", Value(), "C0"},
      {"true", Value(true), "C3"},
      {"false", Value(false), "C2"},
      {"int 127", Value(127), "7F"},
      {"int 128", Value(128), "CC 80"},
      {"int 255", Value(255), "CC FF"},
      {"int 256", Value(256), "CD 01 00"},
      {"int 65536", Value(65536), "CE 00 01 00 00"},
      {"int64 2^32", Value(4294967296LL), "CF 00 00 00 01 00 00 00 00"},
      {"int -1", Value(-1), "FF"},
      {"int -32", Value(-32), "E0"},
      {"int -33", Value(-33), "D0 DF"},
      {"int -128", Value(-128), "D0 80"},
      {"int -129", Value(-129), "D1 FF 7F"},
      {"int -32769", Value(-32769), "D2 FF FF 7F FF"},
      {"int64 min", Value(std::numeric_limits<long long>::min()), "D3 80 00 00 00 00 00 00 00"},
      {"int64 5", Value(5LL), "05"},
      {"uint8 5", Value(static_cast<unsigned char>(5)), "05"},
      {"uint64 max", Value(std::numeric_limits<unsigned long long>::max()),
       "CF FF FF FF FF FF FF FF FF"},
      {"char A", Value(u'A'), "41"},
      {"char U+00E9", Value(u'\u00e9'), "CC E9"},
      {"float32", Value(1.5f), "CA 3F C0 00 00"},
      {"float64", Value(1.5), "CB 3F F8 00 00 00 00 00 00"},
      {"text a", Value("a"), "A1 61"},
      {"bytes of 3", Value(Bytes{1, 2, 3}), "C4 03 01 02 03"},
      {"empty bytes", Value(Bytes{}), "C4 00"},
      {"empty map", Value(ValueMap()), "80"},
      {"empty list", Value(ValueList()), "90"},
      {"list of 1 and a", Value(ValueList{1, "a"}), "92 01 A1 61"},
      {"timestamp 32", Value(Utc(1970, 1, 1, 0, 0, 5)), "D6 FF 00 00 00 05"},
      {"timestamp 64", Value(Utc(1970, 1, 1, 0, 0, 5, 250)), "D7 FF 3B 9A CA 00 00 00 00 05"},
      {"timestamp 96", Value(Utc(1969, 12, 31, 23, 59, 59)),
       "C7 0C FF 00 00 00 00 FF FF FF FF FF FF FF FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(PackValue(c.value)), ToHex(Hex(c.hex))) << c.name;
  }
}

TEST(MsgPackerTest, LengthThresholdsOfTextBytesListsAndMaps) {
  struct Case {
    Value value;
    const char* head;
  };
  ValueMap map15;
  ValueMap map16;
  for (int i = 0; i < 16; ++i) {
    if (i < 15) map15.Add(i, i);
    map16.Add(i, i);
  }
  const std::vector<Case> cases = {
      {Value(std::string(31, 'x')), "BF"},
      {Value(std::string(32, 'x')), "D9 20"},
      {Value(std::string(255, 'x')), "D9 FF"},
      {Value(std::string(256, 'x')), "DA 01 00"},
      {Value(std::string(65536, 'x')), "DB 00 01 00 00"},
      {Value(Bytes(255, 7)), "C4 FF"},
      {Value(Bytes(256, 7)), "C5 01 00"},
      {Value(Bytes(65536, 7)), "C6 00 01 00 00"},
      {Value(ValueList(15, Value(1))), "9F"},
      {Value(ValueList(16, Value(1))), "DC 00 10"},
      {Value(ValueList(65536, Value(1))), "DD 00 01 00 00"},
      {Value(map15), "8F"},
      {Value(map16), "DE 00 10"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> head = Hex(c.head);
    const std::vector<uint8_t> bytes = PackValue(c.value);
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(ToHex({bytes.begin(), bytes.begin() + static_cast<long>(head.size())}), ToHex(head))
        << c.value.KindName();
  }
}

TEST(MsgPackerTest, MapsKeepTheirOrderAndInvalidTextBecomesReplacementCharacters) {
  ValueMap map;
  map.Add("z", 1);
  map.Add("a", 2);
  std::vector<uint8_t> out;
  MsgPacker::Pack(out, map);
  EXPECT_EQ(ToHex(out), "82 A1 7A 01 A1 61 02");
  // A lone 0xFF byte cannot be encoded; it goes out as U+FFFD.
  EXPECT_EQ(ToHex(PackValue(Value(std::string("a\xFF")))), "A4 61 EF BF BD");
}

struct DecodeCase {
  const char* hex;
  Value expected;
};

TEST(MsgUnpackerTest, EveryFormatReadsIntoItsKind) {
  const std::vector<DecodeCase> cases = {
      {"C0", Value()},
      {"C2", Value(false)},
      {"C3", Value(true)},
      {"05", Value(static_cast<signed char>(5))},
      {"7F", Value(static_cast<signed char>(127))},
      {"E0", Value(static_cast<signed char>(-32))},
      {"FF", Value(static_cast<signed char>(-1))},
      {"C1", Value(static_cast<signed char>(-63))},
      {"D0 05", Value(static_cast<signed char>(5))},
      {"D1 FF 7F", Value(static_cast<short>(-129))},
      {"D2 00 00 00 05", Value(5)},
      {"D3 00 00 00 00 00 00 00 05", Value(5LL)},
      {"CC 05", Value(static_cast<unsigned char>(5))},
      {"CD 01 00", Value(static_cast<unsigned short>(256))},
      {"CE 00 01 00 00", Value(65536u)},
      {"CF FF FF FF FF FF FF FF FF", Value(std::numeric_limits<unsigned long long>::max())},
      {"CA 3F C0 00 00", Value(1.5f)},
      {"CB 3F F8 00 00 00 00 00 00", Value(1.5)},
      {"A1 61", Value("a")},
      {"D9 01 61", Value("a")},
      {"DA 00 01 61", Value("a")},
      {"DB 00 00 00 01 61", Value("a")},
      {"A2 FF FE", Value(Bytes{0xff, 0xfe})},
      {"A3 ED A0 80", Value(Bytes{0xed, 0xa0, 0x80})},  // an encoded surrogate is not UTF-8
      {"C4 02 01 02", Value(Bytes{1, 2})},
      {"C5 00 01 09", Value(Bytes{9})},
      {"C6 00 00 00 01 09", Value(Bytes{9})},
      {"92 01 A1 61", Value(ValueList{Value(static_cast<signed char>(1)), Value("a")})},
      {"DC 00 01 C0", Value(ValueList{Value()})},
      {"DD 00 00 00 01 C0", Value(ValueList{Value()})},
      {"DE 00 00", Value(ValueMap())},
      {"DF 00 00 00 00", Value(ValueMap())},
      {"D6 FF 00 00 00 05", Value(Utc(1970, 1, 1, 0, 0, 5))},
      {"D6 FF 65 53 F1 00", Value(Utc(2023, 11, 14, 22, 13, 20))},
      // 64-bit form: 250,000,123 ns reads at 100 ns, rounded down.
      {"D7 FF 3B 9A CB EC 00 00 00 05",
       Value(Timestamp{5 * Timestamp::TicksPerSecond + 2'500'001})},
      {"C7 0C FF 00 00 00 00 FF FF FF FF FF FF FF FF", Value(Utc(1969, 12, 31, 23, 59, 59))},
      {"C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00", Value(Timestamp{Timestamp::MinTicks})},
  };
  for (const auto& c : cases) {
    const Value got = UnpackValue(Hex(c.hex));
    EXPECT_EQ(got, c.expected) << c.hex << " read as " << got.DebugString();
  }
}

TEST(MsgUnpackerTest, KeysOfDifferentKindsAreDifferentEntries) {
  // 5 as positive fixint (int8) and as uint 8: two keys.
  const ValueMap map = MsgUnpacker::Unpack(Hex("82 05 A1 61 CC 05 A1 62"));
  ASSERT_EQ(map.Size(), 2u);
  EXPECT_EQ(*map.FindKey(Value(static_cast<signed char>(5))), Value("a"));
  EXPECT_EQ(*map.FindKey(Value(static_cast<unsigned char>(5))), Value("b"));
  EXPECT_EQ(map.FindKey(Value(5)), nullptr);
}

TEST(MsgUnpackerTest, KeysThatDifferOnlyInWidthCollideWhenWrittenAgain) {
  // Found by fuzzing: the reader keeps 01 and CC 01 apart, the writer writes both as 01.
  const ValueMap map = MsgUnpacker::Unpack(Hex("82 01 A1 61 CC 01 A1 62"));
  ASSERT_EQ(map.Size(), 2u);
  std::vector<uint8_t> again;
  MsgPacker::Pack(again, map);
  EXPECT_EQ(ToHex(again), "82 01 A1 61 01 A1 62");
  EXPECT_THROW(MsgUnpacker::Unpack(again), std::invalid_argument);
}

TEST(MsgUnpackerTest, InvalidTextIsDeliveredAsBytesAndDecodingGoesOn) {
  const ValueMap map = MsgUnpacker::Unpack(Hex("82 A1 61 A2 FF FE A1 62 01"));
  EXPECT_EQ(*map.Find("a"), Value(Bytes{0xff, 0xfe}));
  EXPECT_EQ(*map.Find("b"), Value(static_cast<signed char>(1)));
}

TEST(MsgUnpackerTest, MapsKeepWireOrder) {
  const ValueMap map = MsgUnpacker::Unpack(Hex("83 A1 7A 01 A1 61 02 A1 6D 03"));
  std::string order;
  for (const auto& [k, v] : map) order += k.AsString();
  EXPECT_EQ(order, "zam");
}

TEST(MsgUnpackerTest, RangeEntryPoint) {
  const std::vector<uint8_t> bytes = Hex("C0 C0 C0 C0 81 A1 61 01 C0");
  // Offset 4 with a positive length skips the first 4 bytes and ends before the trailing nil.
  const ValueMap map = MsgUnpacker::Unpack(bytes, 4, 4);
  EXPECT_EQ(*map.Find("a"), Value(static_cast<signed char>(1)));
  // The range bounds where a root may begin, not where a container may end.
  EXPECT_EQ(MsgUnpacker::Unpack(bytes, 4, 1).Size(), 1u);
  // Length 0 or less reads to the end, where the extra nil is a second root.
  EXPECT_THROW(
      {
        try {
          MsgUnpacker::Unpack(bytes, 4, 0);
        } catch (const InvalidDataException& e) {
          EXPECT_STREQ(e.what(), "MsgPack binary has parallel roots.");
          throw;
        }
      },
      InvalidDataException);
  EXPECT_THROW(MsgUnpacker::Unpack(bytes, 4, -1), InvalidDataException);
}

struct FailureCase {
  const char* hex;
  const char* message;
};

template <typename E>
void ExpectFailures(const std::vector<FailureCase>& cases) {
  for (const auto& c : cases) {
    try {
      MsgUnpacker::Unpack(Hex(c.hex));
      ADD_FAILURE() << c.hex << " decoded";
    } catch (const E& e) {
      EXPECT_STREQ(e.what(), c.message) << c.hex;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.hex << " failed otherwise: " << e.what();
    }
  }
}

TEST(MsgUnpackerTest, InvalidDataFailures) {
  constexpr const char* kIncomplete = "Incomplete msgPack binary data.";
  ExpectFailures<InvalidDataException>({
      {"", "MsgPack binary is not dictionary."},
      {"C0", "MsgPack binary is not dictionary."},
      {"91 01", "MsgPack binary is not dictionary."},
      {"A1 61", "MsgPack binary is not dictionary."},
      {"80 C0", "MsgPack binary has parallel roots."},
      {"80 80", "MsgPack binary has parallel roots."},
      {"05 06", "MsgPack binary has parallel roots."},
      // A map promising one entry whose value is missing.
      {"81 A1 61", kIncomplete},
      {"81", kIncomplete},
      {"82 A1 61 01", kIncomplete},
      {"81 A1 61 CD 01", kIncomplete},
      {"81 A1 61 A5 61 62", kIncomplete},
      {"81 A1 61 C4 05 01", kIncomplete},
      {"81 A1 61 D9", kIncomplete},
      {"81 A1 61 CB 00 00", kIncomplete},
      {"81 A1 61 D6 FF 00", kIncomplete},
      {"81 A1 61 D6", kIncomplete},
      // Counts larger than the bytes that remain.
      {"81 A1 61 DD FF FF FF FF", kIncomplete},
      {"DF 00 00 00 02 01 01 02", kIncomplete},
      {"DF 7F FF FF FF", kIncomplete},
      // A second root that is itself truncated fails as truncated.
      {"80 CD 01", kIncomplete},
      // Dates beyond what a date-time can hold.
      {"81 A1 61 C7 0C FF 00 00 00 00 00 00 00 3A FF F4 41 80", kIncomplete},
      {"81 A1 61 C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 08 FF", kIncomplete},
      {"81 A1 61 C7 0C FF 00 00 00 00 7F FF FF FF FF FF FF FF", kIncomplete},
  });
}

TEST(MsgUnpackerTest, IncompleteDataKeepsTheUnderlyingError) {
  try {
    MsgUnpacker::Unpack(Hex("81 A1 61"));
    FAIL();
  } catch (const InvalidDataException& e) {
    ASSERT_TRUE(e.InnerException());
    EXPECT_THROW(std::rethrow_exception(e.InnerException()), std::out_of_range);
  }
}

TEST(MsgUnpackerTest, UnsupportedExtensions) {
  ExpectFailures<UnsupportedTypeException>({
      {"81 A1 61 D4 01 00", "Unsupported msgPack fix ext 1 format. type 1"},
      {"81 A1 61 D5 FE 00 00", "Unsupported msgPack fix ext 2 format. type -2"},
      {"81 A1 61 D6 05 00 00 00 00", "Unsupported msgPack fix ext 4 format. type 5"},
      {"81 A1 61 D7 00 00 00 00 00 00 00 00 00", "Unsupported msgPack fix ext 8 format. type 0"},
      {"81 A1 61 D8 FF", "Unsupported msgPack fix ext 16 format. type -1"},
      {"81 A1 61 C7 08 FF 00 00 00 00 00 00 00 00",
       "Unsupported msgPack ext8 format. type -1, data length: 8"},
      {"81 A1 61 C7 0C 01", "Unsupported msgPack ext8 format. type 1, data length: 12"},
      {"81 A1 61 C7 FF 80", "Unsupported msgPack ext8 format. type -128, data length: 255"},
      {"81 A1 61 C8 00 04 FF", "Unsupported msgPack ext16 format. type -1"},
      {"81 A1 61 C9 00 00 00 04 07", "Unsupported msgPack ext32 format. type 7"},
  });
}

TEST(MsgUnpackerTest, NullAndRepeatedKeysAreArgumentErrors) {
  for (const char* hex : {"81 C0 01", "82 A1 61 01 A1 61 02", "82 05 00 D0 05 00"}) {
    EXPECT_THROW(MsgUnpacker::Unpack(Hex(hex)), std::invalid_argument) << hex;
  }
  // Lists and byte arrays compare by identity, so equal ones are still two keys.
  EXPECT_EQ(MsgUnpacker::Unpack(Hex("82 C4 01 00 01 C4 01 00 02")).Size(), 2u);
  EXPECT_EQ(MsgUnpacker::Unpack(Hex("82 90 01 90 02")).Size(), 2u);
}

std::vector<uint8_t> NestedLists(int levels) {
  // A root map holding levels - 1 nested lists: levels containers in all.
  std::vector<uint8_t> bytes = Hex("81 A1 61");
  for (int i = 1; i < levels; ++i) bytes.push_back(0x91);
  bytes.back() = 0x90;  // the innermost list is empty
  if (levels == 1) bytes.push_back(0xC0);
  return bytes;
}

TEST(MsgUnpackerTest, NestingIsCappedAt512Levels) {
  EXPECT_NO_THROW(MsgUnpacker::Unpack(NestedLists(512)));
  try {
    MsgUnpacker::Unpack(NestedLists(513));
    FAIL();
  } catch (const InvalidDataException& e) {
    EXPECT_NE(std::string(e.what()).find("512"), std::string::npos) << e.what();
  }
  // 4 MiB of nested arrays fail cleanly instead of exhausting the stack.
  std::vector<uint8_t> deep = Hex("81 A1 61");
  deep.resize(4 * 1024 * 1024, 0x91);
  EXPECT_THROW(MsgUnpacker::Unpack(deep), InvalidDataException);
}

TEST(MsgPackerTest, RefusesValuesNestedDeeperThanTheReaderAccepts) {
  auto nested = [](int levels) {
    Value v = ValueList();
    for (int i = 1; i < levels; ++i) v = Value(ValueList{std::move(v)});
    return v;
  };
  EXPECT_NO_THROW(PackValue(nested(512)));
  EXPECT_THROW(PackValue(nested(513)), UnsupportedTypeException);
  // Nothing is rolled back: the stream keeps what was written before the failure.
  std::vector<uint8_t> partial;
  EXPECT_THROW(MsgPacker::Pack(partial, Value(ValueList{1, nested(512)})),
               UnsupportedTypeException);
  ASSERT_GE(partial.size(), 2u);
  EXPECT_EQ(partial[0], 0x92);
  EXPECT_EQ(partial[1], 0x01);
  // A message map counts as the first level.
  ValueMap map;
  map.Add("a", nested(511));
  std::vector<uint8_t> out;
  MsgPacker::Pack(out, map);
  EXPECT_NO_THROW(MsgUnpacker::Unpack(out));
  ValueMap tooDeep;
  tooDeep.Add("a", nested(512));
  out.clear();
  EXPECT_THROW(MsgPacker::Pack(out, tooDeep), UnsupportedTypeException);
}

TEST(MsgPackTest, TimestampsRoundTripAtMillisecondPrecision) {
  const std::vector<Timestamp> stamps = {
      Utc(1970, 1, 1, 0, 0, 5),        Utc(1970, 1, 1, 0, 0, 5, 250),
      Utc(1969, 12, 31, 23, 59, 59),   Utc(1969, 12, 31, 23, 59, 58, 750),
      Utc(2106, 2, 7, 6, 28, 15),      Utc(2106, 2, 7, 6, 28, 16),
      Utc(2514, 5, 30, 1, 53, 4, 999), Utc(9999, 12, 31, 23, 59, 59, 999),
      Utc(1, 1, 1, 0, 0, 0),
  };
  for (const Timestamp t : stamps) {
    EXPECT_EQ(UnpackValue(PackValue(Value(t))), Value(t)) << t.ticks;
  }
  // Below a millisecond is dropped, rounding toward the past.
  const Timestamp fine{-1};  // 100 ns before the epoch
  EXPECT_EQ(UnpackValue(PackValue(Value(fine))), Value(Timestamp{-Timestamp::TicksPerMillisecond}));
}

TEST(MsgPackTest, SpecialFloatsKeepTheirBits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double d : {0.0, -0.0, nan, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::denorm_min()}) {
    const std::vector<uint8_t> bytes = PackValue(Value(d));
    const Value back = UnpackValue(bytes);
    EXPECT_EQ(ToHex(PackValue(back)), ToHex(bytes));
  }
}

// A decoded tree lives in memory of its own, owned by its root: it outlives the input, the
// root can be moved anywhere, and parts moved or copied out hold their own copies.
TEST(MsgUnpackerTest, DecodedTreesOutliveTheirInputAndPartsOutliveTheTree) {
  const std::string longText(40, 't');
  const ValueMap original{
      {Value("text"), Value(longText)},
      {Value("short"), Value("abcdefgh")},
      {Value("bytes"), Value(Bytes(20, 7))},
      {Value("list"), Value(ValueList{Value(longText + "1"), Value(ValueMap{{Value("k"), Value(longText + "2")}})})},
      {Value("map"), Value(ValueMap{{Value("deep"), Value(ValueList{1, Value(longText + "3")})}})},
  };
  const Value expected = testing::WireKind(Value(original));
  ValueMap root;
  {
    std::vector<uint8_t> bytes;
    MsgPacker::Pack(bytes, original);
    root = MsgUnpacker::Unpack(bytes);
    std::fill(bytes.begin(), bytes.end(), 0);
  }
  ASSERT_EQ(Value(root), expected);

  const Value text = std::move(*root.Find("text"));
  const ValueList list = std::move(root.Find("list")->AsList());
  const ValueMap inner = root.At("map").AsMap();
  ValueMap moved = std::move(root);
  const Value whole(std::move(moved));
  root = ValueMap();
  moved = ValueMap();
  EXPECT_EQ(text, Value(longText));
  EXPECT_EQ(Value(list), expected.AsMap().At("list"));
  EXPECT_EQ(Value(inner), expected.AsMap().At("map"));
  EXPECT_EQ(whole.AsMap().Size(), 5u);
  EXPECT_EQ(whole.AsMap().At("bytes"), Value(Bytes(20, 7)));
}

// Values put into a decoded tree (in place of what was read, into its lists and maps, past
// the size where a map starts its index) are kept and freed with the tree.
TEST(MsgUnpackerTest, DecodedTreesTakeChanges) {
  const ValueMap read = MsgUnpacker::Unpack(Hex("83 A4 6C 69 73 74 92 01 A1 78 A3 6D 61 70 81 A1 61 01 A1 74 A2 68 69"));
  ValueMap root = read;
  ValueMap changed = MsgUnpacker::Unpack(Hex("83 A4 6C 69 73 74 92 01 A1 78 A3 6D 61 70 81 A1 61 01 A1 74 A2 68 69"));
  const std::string longText(100, 'y');
  changed.Find("list")->AsList().push_back(Value(longText));
  changed.Find("list")->AsList()[0] = Value(ValueMap{{Value("k"), Value(longText)}});
  changed.Find("map")->AsMap().Add("b", Value(Bytes(100, 1)));
  *changed.Find("t") = Value(ValueList{Value(longText)});
  for (int i = 0; i < 40; ++i) changed.Add(Value(longText + std::to_string(i)), i);

  root.Find("list")->AsList().push_back(Value(longText));
  root.Find("list")->AsList()[0] = Value(ValueMap{{Value("k"), Value(longText)}});
  root.Find("map")->AsMap().Add("b", Value(Bytes(100, 1)));
  *root.Find("t") = Value(ValueList{Value(longText)});
  for (int i = 0; i < 40; ++i) root.Add(Value(longText + std::to_string(i)), i);
  EXPECT_EQ(changed, root);
  EXPECT_EQ(*changed.Find(longText + "39"), Value(39));
  EXPECT_THROW(changed.Add(Value(longText + "7"), 0), std::invalid_argument);
  EXPECT_EQ(read.At("t"), Value("hi"));
}

// Text keys of every length around the eight bytes a value holds in place, in maps small
// enough to be scanned and large enough to be indexed, built and decoded: found by text and
// by value, and refused when repeated, also when they share their first eight bytes.
TEST(MsgUnpackerTest, TextKeysAroundTheInPlaceLengthAreFoundAndRefusedWhenRepeated) {
  const std::vector<std::string> keys = {"",          "a",         "abcdefg",  "abcdefgh",
                                         "abcdefgh1", "abcdefgh2", "abcdefghi", "bbcdefgh"};
  for (const int filler : {0, 30}) {
    ValueMap built;
    for (const auto& k : keys) built.Add(Value(k), Value(k + "!"));
    for (int i = 0; i < filler; ++i) built.Add(Value("filler" + std::to_string(i)), i);
    std::vector<uint8_t> bytes;
    MsgPacker::Pack(bytes, built);
    const ValueMap decoded = MsgUnpacker::Unpack(bytes);
    for (const ValueMap* map : {static_cast<const ValueMap*>(&built), &decoded}) {
      for (const auto& k : keys) {
        ASSERT_NE(map->Find(k), nullptr) << "'" << k << "' among " << filler;
        EXPECT_EQ(*map->Find(k), Value(k + "!"));
        EXPECT_EQ(map->FindKey(Value(k)), map->Find(k));
      }
      EXPECT_EQ(map->Find("abcdefgh3"), nullptr);
      EXPECT_EQ(map->Find("abcdef"), nullptr);
    }
    for (const auto& k : keys) {
      // The same map with k repeated as its last key.
      const size_t count = keys.size() + static_cast<size_t>(filler) + 1;
      std::vector<uint8_t> repeated =
          count < 16 ? std::vector<uint8_t>{static_cast<uint8_t>(0x80 + count)} : Hex("DE 00");
      if (count >= 16) repeated.push_back(static_cast<uint8_t>(count));
      repeated.insert(repeated.end(), bytes.begin() + (filler == 0 ? 1 : 3), bytes.end());
      const std::vector<uint8_t> entry = PackValue(Value(k));
      repeated.insert(repeated.end(), entry.begin(), entry.end());
      repeated.push_back(0xc0);
      EXPECT_THROW(MsgUnpacker::Unpack(repeated), std::invalid_argument) << "'" << k << "' among " << filler;
      EXPECT_THROW(ValueMap(built).Add(Value(k), 0), std::invalid_argument);
    }
  }
}

// The writer grows the stream it is given: what it held stays in front, and a long map whose
// entries differ in size (the first far smaller or far larger than the rest, or filling
// only part of the stream's first room) is written as its header and each entry in turn.
TEST(MsgPackerTest, AppendsLongMapsOfUnevenEntriesToTheStream) {
  struct Sizes {
    size_t first;
    size_t rest;
  };
  for (const Sizes sizes : {Sizes{1, 3000}, Sizes{200, 1}, Sizes{3000, 1}}) {
    ValueMap map;
    std::vector<uint8_t> expected = Hex("DE 00 40");
    for (int i = 0; i < 64; ++i) {
      const Value key(static_cast<long long>(i));
      const Value value(std::string(i == 0 ? sizes.first : sizes.rest + static_cast<size_t>(i), 'v'));
      for (const auto& part : {PackValue(key), PackValue(value)}) expected.insert(expected.end(), part.begin(), part.end());
      map.Add(key, value);
    }
    std::vector<uint8_t> stream = Hex("54 44 4E 4E");
    MsgPacker::Pack(stream, map);
    ASSERT_EQ(stream.size(), 4 + expected.size()) << sizes.first;
    EXPECT_EQ(ToHex({stream.begin(), stream.begin() + 4}), "54 44 4E 4E");
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stream.begin() + 4)) << sizes.first;
  }
}

}  // namespace
}  // namespace com::tdnn::msgpack
