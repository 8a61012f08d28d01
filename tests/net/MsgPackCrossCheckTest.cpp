// Cross-checks of the MessagePack coder against msgpack-cxx: random documents of every kind
// travel both ways and re-pack to the same bytes, and the inputs where the two readers are
// meant to differ are listed with what each does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <msgpack.hpp>
#include <optional>
#include <random>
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
using testing::WireKind;

// Documents with every kind at every width, boundary values of each format, text and byte
// lengths across the format thresholds, and nested containers.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(uint64_t seed) : m_rng(seed) {}

  ValueMap Document() { return Map(0); }

 private:
  int Pick(int n) { return static_cast<int>(m_rng() % static_cast<uint64_t>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

  int64_t SignedIn(int64_t min, int64_t max) {
    static constexpr int64_t kEdges[] = {
        0,      1,         31,        32,           127,          128,       255,      256,  32767,
        32768,  65535,     65536,     -1,           -32,          -33,       -128,     -129, -32768,
        -32769, INT32_MAX, INT32_MIN, 4294967295LL, 4294967296LL, INT64_MAX, INT64_MIN};
    if (Chance(40)) {
      const int64_t e = kEdges[Pick(std::size(kEdges))];
      if (e >= min && e <= max) return e;
    }
    const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    uint64_t r = m_rng();
    if (Chance(50)) r >>= Pick(64);  // small magnitudes as often as large ones
    if (span != UINT64_MAX) r %= span + 1;
    return static_cast<int64_t>(static_cast<uint64_t>(min) + r);
  }

  uint64_t UnsignedUpTo(uint64_t max) {
    static constexpr uint64_t kEdges[] = {
        0, 1, 127, 128, 255, 256, 65535, 65536, 4294967295ULL, 4294967296ULL, UINT64_MAX};
    if (Chance(40)) {
      const uint64_t e = kEdges[Pick(std::size(kEdges))];
      if (e <= max) return e;
    }
    uint64_t r = m_rng() >> Pick(64);
    return max == UINT64_MAX ? r : r % (max + 1);
  }

  std::string Text() {
    static constexpr int kLengths[] = {0, 1, 5, 31, 32, 33, 255, 256, 300};
    int length = Chance(70) ? Pick(40) : kLengths[Pick(std::size(kLengths))];
    if (Chance(1)) length = 65536 + Pick(10);
    std::string s;
    while (static_cast<int>(s.size()) < length) {
      const int kind = Pick(10);
      char32_t cp = 'a' + static_cast<char32_t>(Pick(26));
      if (kind == 7) cp = 0x80 + static_cast<char32_t>(Pick(0x780));
      if (kind == 8) cp = 0x800 + static_cast<char32_t>(Pick(0xD000));
      if (kind == 9) cp = 0x10000 + static_cast<char32_t>(Pick(0x100000));
      const std::string enc = engine::CodePointToUtf8(cp);
      if (static_cast<int>(s.size() + enc.size()) > length) {
        s.push_back('z');
      } else {
        s += enc;
      }
    }
    return s;
  }

  Bytes Binary() {
    static constexpr int kLengths[] = {0, 1, 3, 255, 256, 1000};
    int length = Chance(70) ? Pick(20) : kLengths[Pick(std::size(kLengths))];
    if (Chance(1)) length = 65536 + Pick(10);
    Bytes b(static_cast<size_t>(length));
    for (auto& x : b) x = static_cast<uint8_t>(m_rng());
    return b;
  }

  Timestamp Stamp() {
    switch (Pick(4)) {
      case 0:
        return Timestamp{static_cast<int64_t>(m_rng() % (1ull << 32)) * Timestamp::TicksPerSecond};
      case 1:
        return Timestamp{static_cast<int64_t>(m_rng() % (1ull << 34)) * Timestamp::TicksPerSecond +
                         Pick(10'000'000)};
      default: {
        const uint64_t span = static_cast<uint64_t>(Timestamp::MaxTicks - Timestamp::MinTicks);
        return Timestamp{Timestamp::MinTicks + static_cast<int64_t>(m_rng() % span)};
      }
    }
  }

  // msgpack-cxx re-packs a float with an integral value in the 64-bit integer range as an
  // integer (a listed difference), so the documents hold only floats it keeps as floats.
  static bool RepacksAsInteger(double d) {
    return d == std::trunc(d) && std::fabs(d) <= 18446744073709551616.0;
  }

  double Double() {
    for (;;) {
      double d = 0;
      switch (Pick(8)) {
        case 0: d = std::numeric_limits<double>::infinity(); break;
        case 1: d = -std::numeric_limits<double>::infinity(); break;
        case 2: d = std::numeric_limits<double>::quiet_NaN(); break;
        case 3: d = std::bit_cast<double>(m_rng() & 0xFFEFFFFFFFFFFFFFull); break;  // finite
        default: d = static_cast<double>(SignedIn(-1'000'000, 1'000'000)) / 64.0; break;
      }
      if (!RepacksAsInteger(d)) return d;
    }
  }

  float Float() {
    for (;;) {
      const auto f = static_cast<float>(Double());
      if (!RepacksAsInteger(f)) return f;
    }
  }

  Value Scalar(bool forKey) {
    switch (Pick(forKey ? 13 : 17)) {
      case 0: return Value(Text());
      case 1: return Value(static_cast<signed char>(SignedIn(INT8_MIN, INT8_MAX)));
      case 2: return Value(static_cast<short>(SignedIn(INT16_MIN, INT16_MAX)));
      case 3: return Value(static_cast<int>(SignedIn(INT32_MIN, INT32_MAX)));
      case 4: return Value(static_cast<long long>(SignedIn(INT64_MIN, INT64_MAX)));
      case 5: return Value(static_cast<unsigned char>(UnsignedUpTo(UINT8_MAX)));
      case 6: return Value(static_cast<unsigned short>(UnsignedUpTo(UINT16_MAX)));
      case 7: return Value(static_cast<unsigned int>(UnsignedUpTo(UINT32_MAX)));
      case 8: return Value(static_cast<unsigned long long>(UnsignedUpTo(UINT64_MAX)));
      case 9: return Value(static_cast<char16_t>(UnsignedUpTo(0xFFFF)));
      case 10: return Value(Chance(50));
      case 11: return Value(Stamp());
      case 12: return Value(Binary());
      case 13: return Value();
      case 14: return Value(Double());
      case 15: return Value(Float());
      default: return Value(Text());
    }
  }

  Value Any(int depth) {
    if (depth < 4 && Chance(depth == 0 ? 30 : 15)) {
      return Chance(50) ? Value(List(depth + 1)) : Value(Map(depth + 1));
    }
    return Scalar(false);
  }

  int Count(int depth) {
    if (Chance(5)) return 14 + Pick(6);  // across the fix-format limit of 15
    return Pick(depth == 0 ? 12 : 6);
  }

  ValueList List(int depth) {
    ValueList list;
    const int n = Count(depth);
    for (int i = 0; i < n; ++i) list.push_back(Any(depth));
    return list;
  }

  ValueMap Map(int depth) {
    ValueMap map;
    ValueMap wire;  // the keys as they will read back, to keep them distinct
    const int n = Count(depth);
    for (int i = 0; i < n; ++i) {
      Value key = Scalar(true);
      if (depth < 3 && Chance(3)) key = Chance(50) ? Value(List(3)) : Value(Map(3));
      const Value wireKey = WireKind(key);
      if (wire.ContainsKey(wireKey)) continue;
      wire.Add(wireKey, nullptr);
      map.Add(std::move(key), Any(depth));
    }
    return map;
  }

  std::mt19937_64 m_rng;
};

std::vector<uint8_t> Repack(const ::msgpack::object& obj) {
  ::msgpack::sbuffer buffer;
  ::msgpack::pack(buffer, obj);
  return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

TEST(MsgPackCrossCheckTest, RandomDocumentsAgreeBothWays) {
  DocumentGenerator gen(20240517);
  for (int doc = 0; doc < 10000; ++doc) {
    const ValueMap v = gen.Document();
    std::vector<uint8_t> bytes;
    MsgPacker::Pack(bytes, v);

    const ValueMap decoded = MsgUnpacker::Unpack(bytes);
    ASSERT_EQ(Value(decoded), WireKind(Value(v))) << "document " << doc;

    std::vector<uint8_t> again;
    MsgPacker::Pack(again, decoded);
    ASSERT_EQ(again, bytes) << "document " << doc;

    const ::msgpack::object_handle handle =
        ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_EQ(handle.get().type, ::msgpack::type::MAP) << "document " << doc;
    const std::vector<uint8_t> theirs = Repack(handle.get());
    if (theirs != bytes) {
      size_t at = 0;
      while (at < theirs.size() && at < bytes.size() && theirs[at] == bytes[at]) ++at;
      const size_t from = at < 8 ? 0 : at - 8;
      FAIL() << "document " << doc << " re-packs differently at byte " << at << ": ours "
             << ToHex({bytes.begin() + static_cast<long>(from),
                       bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 12))})
             << ", theirs "
             << ToHex({theirs.begin() + static_cast<long>(from),
                       theirs.begin() + static_cast<long>(std::min(theirs.size(), at + 12))});
    }
  }
}

// Where the two readers differ on purpose.
struct Difference {
  const char* name;
  const char* hex;
  // Ours: the value under key "v", or the failure's message ("" for the map's argument error).
  std::optional<Value> ours;
  const char* ourFailure;
  // Theirs: the kind they read the value under "v" as (or the root, for a non-map root),
  // or nullopt when they refuse the input.
  std::optional<::msgpack::type::object_type> theirs;
  // When set: their re-pack, where it differs from ours.
  const char* theirRepack = nullptr;
};

TEST(MsgPackCrossCheckTest, KnownDifferences) {
  using T = ::msgpack::type::object_type;
  const std::vector<Difference> cases = {
      {"int 8 with a positive value keeps its signed kind", "81 A1 76 D0 05",
       Value(static_cast<signed char>(5)), nullptr, T::POSITIVE_INTEGER},
      {"int 64 fixed width", "81 A1 76 D3 00 00 00 00 00 00 00 05", Value(5LL), nullptr,
       T::POSITIVE_INTEGER},
      {"uint 16 fixed width", "81 A1 76 CD 00 05", Value(static_cast<unsigned short>(5)), nullptr,
       T::POSITIVE_INTEGER},
      {"invalid UTF-8 text reads as bytes", "81 A1 76 A2 FF FE", Value(Bytes{0xFF, 0xFE}), nullptr,
       T::STR},
      {"0xc1 reads as a negative fixint", "81 A1 76 C1", Value(static_cast<signed char>(-63)),
       nullptr, std::nullopt},
      {"nil key", "81 C0 01", std::nullopt, "", T::MAP},
      {"repeated key", "82 A1 76 01 A1 76 02", std::nullopt, "", T::MAP},
      {"fix ext 1", "81 A1 76 D4 01 00", std::nullopt,
       "Unsupported msgPack fix ext 1 format. type 1", T::EXT},
      {"ext 8 that is no timestamp", "81 A1 76 C7 08 FF 00 00 00 00 00 00 00 00", std::nullopt,
       "Unsupported msgPack ext8 format. type -1, data length: 8", T::EXT},
      {"ext 16", "81 A1 76 C8 00 01 05 00", std::nullopt,
       "Unsupported msgPack ext16 format. type 5", T::EXT},
      {"timestamp after year 9999", "81 A1 76 C7 0C FF 00 00 00 00 00 00 00 3A FF F4 41 80",
       std::nullopt, "Incomplete msgPack binary data.", T::EXT},
      {"non-map root", "91 01", std::nullopt, "MsgPack binary is not dictionary.", T::ARRAY},
      {"integral float 64", "81 A1 76 CB 3F F0 00 00 00 00 00 00", Value(1.0), nullptr, T::FLOAT64,
       "81 A1 76 01"},
      {"negative zero float 32", "81 A1 76 CA 80 00 00 00", Value(-0.0f), nullptr, T::FLOAT32,
       "81 A1 76 00"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = Hex(c.hex);
    if (c.ours) {
      const ValueMap map = MsgUnpacker::Unpack(bytes);
      EXPECT_EQ(*map.Find("v"), *c.ours) << c.name;
    } else {
      try {
        MsgUnpacker::Unpack(bytes);
        ADD_FAILURE() << c.name << ": decoded";
      } catch (const std::invalid_argument&) {
        EXPECT_STREQ(c.ourFailure, "") << c.name;
      } catch (const MsgPackException& e) {
        EXPECT_STREQ(e.what(), c.ourFailure) << c.name;
      }
    }
    try {
      const ::msgpack::object_handle handle =
          ::msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      ASSERT_TRUE(c.theirs) << c.name << ": msgpack-cxx accepted it";
      const ::msgpack::object& root = handle.get();
      if (c.theirRepack) {
        EXPECT_EQ(ToHex(Repack(root)), ToHex(Hex(c.theirRepack))) << c.name;
        std::vector<uint8_t> ours;
        MsgPacker::Pack(ours, MsgUnpacker::Unpack(bytes));
        EXPECT_EQ(ToHex(ours), ToHex(bytes)) << c.name;
      }
      if (root.type == T::MAP && *c.theirs != T::MAP) {
        EXPECT_EQ(root.via.map.ptr[0].val.type, *c.theirs) << c.name;
      } else {
        EXPECT_EQ(root.type, *c.theirs) << c.name;
      }
    } catch (const ::msgpack::unpack_error& e) {
      EXPECT_FALSE(c.theirs) << c.name << ": msgpack-cxx refused it: " << e.what();
    }
  }
}

}  // namespace
}  // namespace com::tdnn::msgpack
