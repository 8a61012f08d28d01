// Helpers shared by the MessagePack tests and fuzz targets: what kind each value has after a
// trip over the wire, and hex notation for byte vectors.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Utf.h"
#include "net/rpc/Value.h"

namespace com::tdnn::testing {

using common::Value;
using common::ValueKind;

inline Value WireUnsigned(uint64_t u) {
  if (u < 128) return Value(static_cast<signed char>(u));  // positive fixint reads as signed
  if (u < 256) return Value(static_cast<unsigned char>(u));
  if (u <= 0xffff) return Value(static_cast<unsigned short>(u));
  if (u <= 0xffffffffu) return Value(static_cast<unsigned int>(u));
  return Value(static_cast<unsigned long long>(u));
}

// The value as the packer writes it and the unpacker reads it back: integers in the width
// and signedness of their smallest format, text made valid, timestamps at milliseconds.
inline Value WireKind(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: {
      const int64_t i = v.SignedValue();
      if (i >= 0) return WireUnsigned(static_cast<uint64_t>(i));
      if (i >= -128) return Value(static_cast<signed char>(i));
      if (i >= -32768) return Value(static_cast<short>(i));
      if (i >= INT32_MIN) return Value(static_cast<int>(i));
      return Value(static_cast<long long>(i));
    }
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Char16: return WireUnsigned(v.UnsignedValue());
    case ValueKind::String:
      if (engine::IsValidUtf8(v.AsString())) return v;
      return Value(engine::Utf16ToUtf8(engine::Utf8ToUtf16(v.AsString())));
    case ValueKind::Timestamp:
      return Value(common::Timestamp::FromUnixMilliseconds(v.AsTimestamp().UnixMilliseconds()));
    case ValueKind::List: {
      common::ValueList out;
      out.reserve(v.AsList().size());
      for (const Value& e : v.AsList()) out.push_back(WireKind(e));
      return Value(std::move(out));
    }
    case ValueKind::Map: {
      common::ValueMap out;
      for (const auto& [k, e] : v.AsMap()) out.Add(WireKind(k), WireKind(e));
      return Value(std::move(out));
    }
    default: return v;
  }
}

inline std::vector<uint8_t> Hex(std::string_view hex) {
  std::vector<uint8_t> out;
  int nibble = -1;
  for (const char c : hex) {
    int h = -1;
    if (c >= '0' && c <= '9') h = c - '0';
    if (c >= 'a' && c <= 'f') h = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') h = c - 'A' + 10;
    if (h < 0) continue;  // spaces and separators
    if (nibble < 0) {
      nibble = h;
    } else {
      out.push_back(static_cast<uint8_t>(nibble * 16 + h));
      nibble = -1;
    }
  }
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

}  // namespace com::tdnn::testing

namespace com::tdnn::common {
// Readable values in test failures.
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.DebugString(); }
inline void PrintTo(const ValueMap& m, std::ostream* os) { *os << Value(m).DebugString(); }
}  // namespace com::tdnn::common
