// The MessagePack wire format itself: the headers and scalars, written into room the caller
// has made and read back one header at a time. The value coder in net/rpc and the scripts'
// cmsgpack module both sit on this, so the format is written down once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace com::tdnn::msgpack::wire {

// The most bytes any header or scalar takes.
constexpr size_t kMaxHeader = 9;

// Big-endian stores of the low 2, 4 or 8 bytes of v.
template <typename T>
inline uint8_t* PutBig(uint8_t* p, uint64_t v) {
  auto word = static_cast<T>(v);
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof(T) == 2) word = __builtin_bswap16(word);
    if constexpr (sizeof(T) == 4) word = __builtin_bswap32(word);
    if constexpr (sizeof(T) == 8) word = __builtin_bswap64(word);
  }
  std::memcpy(p, &word, sizeof(T));
  return p + sizeof(T);
}
inline uint8_t* Put16(uint8_t* p, uint64_t v) { return PutBig<uint16_t>(p, v); }
inline uint8_t* Put32(uint8_t* p, uint64_t v) { return PutBig<uint32_t>(p, v); }
inline uint8_t* Put64(uint8_t* p, uint64_t v) { return PutBig<uint64_t>(p, v); }

// Integers in the smallest format for their value.
inline uint8_t* PutUnsigned(uint8_t* p, uint64_t v) {
  if (v < 128) {
    *p = static_cast<uint8_t>(v);
    return p + 1;
  }
  if (v < 256) {
    p[0] = 0xcc;
    p[1] = static_cast<uint8_t>(v);
    return p + 2;
  }
  if (v <= 0xffff) {
    *p = 0xcd;
    return Put16(p + 1, v);
  }
  if (v <= 0xffffffffu) {
    *p = 0xce;
    return Put32(p + 1, v);
  }
  *p = 0xcf;
  return Put64(p + 1, v);
}

// Non-negative values go through the unsigned formats.
inline uint8_t* PutSigned(uint8_t* p, int64_t v) {
  if (v >= 0) return PutUnsigned(p, static_cast<uint64_t>(v));
  const auto bits = static_cast<uint64_t>(v);
  if (v >= -32) {
    *p = static_cast<uint8_t>(bits);
    return p + 1;
  }
  if (v >= -128) {
    p[0] = 0xd0;
    p[1] = static_cast<uint8_t>(bits);
    return p + 2;
  }
  if (v >= -32768) {
    *p = 0xd1;
    return Put16(p + 1, bits);
  }
  if (v >= INT32_MIN) {
    *p = 0xd2;
    return Put32(p + 1, bits);
  }
  *p = 0xd3;
  return Put64(p + 1, bits);
}

inline uint8_t* PutFloat32(uint8_t* p, float f) {
  *p = 0xca;
  return Put32(p + 1, std::bit_cast<uint32_t>(f));
}

inline uint8_t* PutFloat64(uint8_t* p, double d) {
  *p = 0xcb;
  return Put64(p + 1, std::bit_cast<uint64_t>(d));
}

// A str, bin, array or map header: fix format below fixLimit (0 for none), then the 8-, 16-
// and 32-bit forms from format8 on (format8 0 for none). n fits in 32 bits.
inline uint8_t* PutHeader(uint8_t* p, size_t n, uint8_t fix, size_t fixLimit, uint8_t format8,
                          uint8_t format16, uint8_t format32) {
  if (n < fixLimit) {
    *p = static_cast<uint8_t>(fix + n);
    return p + 1;
  }
  if (format8 != 0 && n < 256) {
    p[0] = format8;
    p[1] = static_cast<uint8_t>(n);
    return p + 2;
  }
  if (n < 65536) {
    *p = format16;
    return Put16(p + 1, n);
  }
  *p = format32;
  return Put32(p + 1, n);
}
// Text from fixstr up; bytes never take a fix format.
inline uint8_t* PutStrHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0xa0, 32, 0xd9, 0xda, 0xdb); }
inline uint8_t* PutBinHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0, 0, 0xc4, 0xc5, 0xc6); }
inline uint8_t* PutArrayHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0x90, 16, 0, 0xdc, 0xdd); }
inline uint8_t* PutMapHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0x80, 16, 0, 0xde, 0xdf); }

// The largest length or count a header can carry.
constexpr size_t kMaxLength = 0xffffffffu;

enum class Family : uint8_t {
  Nil,
  Boolean,   // value: 0 or 1
  Unsigned,  // value: the integer; width: its bytes on the wire
  Signed,    // value: the integer's bits, sign-extended; both fixints are signed 8-bit
  Float32,   // value: the float's bits
  Float64,   // value: the double's bits
  Str,       // value: the byte length; the bytes follow
  Bin,       // value: the byte length; the bytes follow
  Array,     // value: the element count
  Map,       // value: the entry count
  Ext,       // value: the data length; extType: the type; the data follows
};

struct Header {
  Family family = Family::Nil;
  uint8_t lead = 0;   // the format byte
  uint8_t width = 0;  // bytes of an integer's value
  int8_t extType = 0;
  uint64_t value = 0;
};

namespace detail {
inline uint64_t LoadBig(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int k = 0; k < n; ++k) v = (v << 8) | p[k];
  return v;
}
}  // namespace detail

// Reads the header at pos into h and moves pos past it (a body, if any, comes next). Returns 0,
// or, when the input ends inside the header, the bytes wanted at pos, where pos then stands.
// 0xc1, which the format never uses, reads like a negative fixint.
inline size_t ReadHeader(const uint8_t* data, size_t size, size_t& pos, Header& h) {
  if (pos >= size) return 1;
  const uint8_t b = data[pos++];
  h.lead = b;
  auto take = [&](int n, uint64_t& out) -> size_t {
    if (size - pos < static_cast<size_t>(n)) return static_cast<size_t>(n);
    out = detail::LoadBig(data + pos, n);
    pos += static_cast<size_t>(n);
    return 0;
  };
  auto scalar = [&](Family f, int n) -> size_t {
    h.family = f;
    h.width = static_cast<uint8_t>(n);
    return take(n, h.value);
  };
  auto sized = [&](Family f, int n) -> size_t {
    h.family = f;
    return take(n, h.value);
  };
  auto signedOf = [&](int n) -> size_t {
    h.family = Family::Signed;
    h.width = static_cast<uint8_t>(n);
    uint64_t v = 0;
    if (const size_t want = take(n, v)) return want;
    const int shift = 64 - 8 * n;
    h.value = static_cast<uint64_t>(static_cast<int64_t>(v << shift) >> shift);
    return 0;
  };
  auto ext = [&](int lengthBytes, uint64_t fixedLength) -> size_t {
    h.family = Family::Ext;
    if (lengthBytes == 0) {
      h.value = fixedLength;
    } else if (const size_t want = take(lengthBytes, h.value)) {
      return want;
    }
    uint64_t type = 0;
    if (const size_t want = take(1, type)) return want;
    h.extType = static_cast<int8_t>(static_cast<uint8_t>(type));
    return 0;
  };
  if (b <= 0x7f || b >= 0xe0 || b == 0xc1) {
    h.family = Family::Signed;
    h.width = 1;
    h.value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(b)));
    return 0;
  }
  if (b <= 0x8f) {
    h.family = Family::Map;
    h.value = b & 0x0fu;
    return 0;
  }
  if (b <= 0x9f) {
    h.family = Family::Array;
    h.value = b & 0x0fu;
    return 0;
  }
  if (b <= 0xbf) {
    h.family = Family::Str;
    h.value = b & 0x1fu;
    return 0;
  }
  switch (b) {
    case 0xc0: h.family = Family::Nil; return 0;
    case 0xc2:
    case 0xc3:
      h.family = Family::Boolean;
      h.value = b - 0xc2u;
      return 0;
    case 0xc4: return sized(Family::Bin, 1);
    case 0xc5: return sized(Family::Bin, 2);
    case 0xc6: return sized(Family::Bin, 4);
    case 0xc7: return ext(1, 0);
    case 0xc8: return ext(2, 0);
    case 0xc9: return ext(4, 0);
    case 0xca: return scalar(Family::Float32, 4);
    case 0xcb: return scalar(Family::Float64, 8);
    case 0xcc: return scalar(Family::Unsigned, 1);
    case 0xcd: return scalar(Family::Unsigned, 2);
    case 0xce: return scalar(Family::Unsigned, 4);
    case 0xcf: return scalar(Family::Unsigned, 8);
    case 0xd0: return signedOf(1);
    case 0xd1: return signedOf(2);
    case 0xd2: return signedOf(4);
    case 0xd3: return signedOf(8);
    case 0xd4: return ext(0, 1);
    case 0xd5: return ext(0, 2);
    case 0xd6: return ext(0, 4);
    case 0xd7: return ext(0, 8);
    case 0xd8: return ext(0, 16);
    case 0xd9: return sized(Family::Str, 1);
    case 0xda: return sized(Family::Str, 2);
    case 0xdb: return sized(Family::Str, 4);
    case 0xdc: return sized(Family::Array, 2);
    case 0xdd: return sized(Family::Array, 4);
    case 0xde: return sized(Family::Map, 2);
    default: return sized(Family::Map, 4);  // 0xdf
  }
}

}  // namespace com::tdnn::msgpack::wire
