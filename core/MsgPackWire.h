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

// Writers make room first and then write without checks; these are forced inline so that
// each writer keeps its own straight-line code, as if they were its own.

// Big-endian stores of the low 2, 4 or 8 bytes of v.
template <typename T>
[[gnu::always_inline]] inline uint8_t* PutBig(uint8_t* p, uint64_t v) {
  auto word = static_cast<T>(v);
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof(T) == 2) word = __builtin_bswap16(word);
    if constexpr (sizeof(T) == 4) word = __builtin_bswap32(word);
    if constexpr (sizeof(T) == 8) word = __builtin_bswap64(word);
  }
  std::memcpy(p, &word, sizeof(T));
  return p + sizeof(T);
}
[[gnu::always_inline]] inline uint8_t* Put16(uint8_t* p, uint64_t v) { return PutBig<uint16_t>(p, v); }
[[gnu::always_inline]] inline uint8_t* Put32(uint8_t* p, uint64_t v) { return PutBig<uint32_t>(p, v); }
[[gnu::always_inline]] inline uint8_t* Put64(uint8_t* p, uint64_t v) { return PutBig<uint64_t>(p, v); }

// Integers in the smallest format for their value.
[[gnu::always_inline]] inline uint8_t* PutUnsigned(uint8_t* p, uint64_t v) {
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
[[gnu::always_inline]] inline uint8_t* PutSigned(uint8_t* p, int64_t v) {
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

[[gnu::always_inline]] inline uint8_t* PutFloat32(uint8_t* p, float f) {
  *p = 0xca;
  return Put32(p + 1, std::bit_cast<uint32_t>(f));
}

[[gnu::always_inline]] inline uint8_t* PutFloat64(uint8_t* p, double d) {
  *p = 0xcb;
  return Put64(p + 1, std::bit_cast<uint64_t>(d));
}

// A str, bin, array or map header: fix format below fixLimit (0 for none), then the 8-, 16-
// and 32-bit forms from format8 on (format8 0 for none). n fits in 32 bits.
[[gnu::always_inline]] inline uint8_t* PutHeader(uint8_t* p, size_t n, uint8_t fix, size_t fixLimit, uint8_t format8,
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
[[gnu::always_inline]] inline uint8_t* PutStrHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0xa0, 32, 0xd9, 0xda, 0xdb); }
[[gnu::always_inline]] inline uint8_t* PutBinHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0, 0, 0xc4, 0xc5, 0xc6); }
[[gnu::always_inline]] inline uint8_t* PutArrayHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0x90, 16, 0, 0xdc, 0xdd); }
[[gnu::always_inline]] inline uint8_t* PutMapHeader(uint8_t* p, size_t n) { return PutHeader(p, n, 0x80, 16, 0, 0xde, 0xdf); }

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

// Reads the header at pos, moves pos past it (a body, if any, comes next) and hands it to
// the handler, whose members take: Nil(); Boolean(bool); Unsigned(width, value) and
// Signed(width, value) (sign-extended bits; both fixints are signed 8-bit, and 0xc1, which the
// format never uses, reads like a negative fixint); Float32(bits); Float64(bits); Str(length),
// Bin(length), Array(count), Map(count); Ext(lead, length, type). Returns 0, or, when the
// input ends inside the header, the bytes wanted at pos, where pos then stands. Inlined into
// each reader, so that the one switch is all the dispatch a value costs.
template <typename Handler>
[[gnu::always_inline]] inline size_t VisitHeader(const uint8_t* data, size_t size, size_t& pos,
                                                 Handler&& h) {
  if (pos >= size) return 1;
  const uint8_t b = data[pos++];
  if (b <= 0x7f) {
    h.Signed(1, b);
    return 0;
  }
  if (b >= 0xe0 || b == 0xc1) {
    h.Signed(1, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(b))));
    return 0;
  }
  if (b <= 0x8f) {
    h.Map(b & 0x0fu);
    return 0;
  }
  if (b <= 0x9f) {
    h.Array(b & 0x0fu);
    return 0;
  }
  if (b <= 0xbf) {
    h.Str(b & 0x1fu);
    return 0;
  }
  // Big-endian n-byte value at pos; false when the input is shorter.
  uint64_t v = 0;
  auto take = [&](int n) {
    if (size - pos < static_cast<size_t>(n)) return false;
    v = detail::LoadBig(data + pos, n);
    pos += static_cast<size_t>(n);
    return true;
  };
  auto signedOf = [&](int n) {
    const int shift = 64 - 8 * n;
    return static_cast<uint64_t>(static_cast<int64_t>(v << shift) >> shift);
  };
  // An extension: its length (lengthBytes of it, or fixed), then its type byte.
  auto ext = [&](int lengthBytes, uint64_t fixed) -> size_t {
    uint64_t length = fixed;
    if (lengthBytes != 0) {
      if (!take(lengthBytes)) return static_cast<size_t>(lengthBytes);
      length = v;
    }
    if (!take(1)) return 1;
    h.Ext(b, length, static_cast<int8_t>(static_cast<uint8_t>(v)));
    return 0;
  };
  switch (b) {
    case 0xc0: h.Nil(); return 0;
    case 0xc2: h.Boolean(false); return 0;
    case 0xc3: h.Boolean(true); return 0;
    case 0xc4: if (!take(1)) return 1; h.Bin(v); return 0;
    case 0xc5: if (!take(2)) return 2; h.Bin(v); return 0;
    case 0xc6: if (!take(4)) return 4; h.Bin(v); return 0;
    case 0xc7: return ext(1, 0);
    case 0xc8: return ext(2, 0);
    case 0xc9: return ext(4, 0);
    case 0xca: if (!take(4)) return 4; h.Float32(static_cast<uint32_t>(v)); return 0;
    case 0xcb: if (!take(8)) return 8; h.Float64(v); return 0;
    case 0xcc: if (!take(1)) return 1; h.Unsigned(1, v); return 0;
    case 0xcd: if (!take(2)) return 2; h.Unsigned(2, v); return 0;
    case 0xce: if (!take(4)) return 4; h.Unsigned(4, v); return 0;
    case 0xcf: if (!take(8)) return 8; h.Unsigned(8, v); return 0;
    case 0xd0: if (!take(1)) return 1; h.Signed(1, signedOf(1)); return 0;
    case 0xd1: if (!take(2)) return 2; h.Signed(2, signedOf(2)); return 0;
    case 0xd2: if (!take(4)) return 4; h.Signed(4, signedOf(4)); return 0;
    case 0xd3: if (!take(8)) return 8; h.Signed(8, v); return 0;
    case 0xd4: return ext(0, 1);
    case 0xd5: return ext(0, 2);
    case 0xd6: return ext(0, 4);
    case 0xd7: return ext(0, 8);
    case 0xd8: return ext(0, 16);
    case 0xd9: if (!take(1)) return 1; h.Str(v); return 0;
    case 0xda: if (!take(2)) return 2; h.Str(v); return 0;
    case 0xdb: if (!take(4)) return 4; h.Str(v); return 0;
    case 0xdc: if (!take(2)) return 2; h.Array(v); return 0;
    case 0xdd: if (!take(4)) return 4; h.Array(v); return 0;
    case 0xde: if (!take(2)) return 2; h.Map(v); return 0;
    default: if (!take(4)) return 4; h.Map(v); return 0;  // 0xdf
  }
}

// The same header as a value, for readers that would rather switch on it themselves.
inline size_t ReadHeader(const uint8_t* data, size_t size, size_t& pos, Header& out) {
  struct Fill {
    Header& h;
    void Set(Family f, uint64_t v, uint8_t width = 0) {
      h.family = f;
      h.value = v;
      h.width = width;
    }
    void Nil() { Set(Family::Nil, 0); }
    void Boolean(bool b) { Set(Family::Boolean, b ? 1 : 0); }
    void Unsigned(uint8_t width, uint64_t v) { Set(Family::Unsigned, v, width); }
    void Signed(uint8_t width, uint64_t v) { Set(Family::Signed, v, width); }
    void Float32(uint32_t bits) { Set(Family::Float32, bits, 4); }
    void Float64(uint64_t bits) { Set(Family::Float64, bits, 8); }
    void Str(uint64_t n) { Set(Family::Str, n); }
    void Bin(uint64_t n) { Set(Family::Bin, n); }
    void Array(uint64_t n) { Set(Family::Array, n); }
    void Map(uint64_t n) { Set(Family::Map, n); }
    void Ext(uint8_t lead, uint64_t length, int8_t type) {
      Set(Family::Ext, length);
      h.lead = lead;
      h.extType = type;
    }
  };
  if (pos < size) out.lead = data[pos];
  return VisitHeader(data, size, pos, Fill{out});
}

}  // namespace com::tdnn::msgpack::wire
