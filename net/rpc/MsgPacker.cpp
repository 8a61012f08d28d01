#include "net/rpc/MsgPacker.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/Utf.h"

namespace com::tdnn::msgpack {

using common::Bytes;
using common::Timestamp;
using common::Value;
using common::ValueKind;
using common::ValueList;
using common::ValueMap;

UnsupportedTypeException UnsupportedTypeException::Create(const Value& value) {
  return UnsupportedTypeException(
      fmt::format("TDNN MsgPacker unsupported type: {}", value.KindName()));
}

namespace {

// Writes into a growing scratch buffer that is not zero-filled; Flush appends it to the
// stream in one piece.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}
  ~Writer() {
    if (m_buf != m_local) std::free(m_buf);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  uint8_t* Room(size_t n) {
    if (m_cap - m_len < n) Grow(n);
    uint8_t* p = m_buf + m_len;
    m_len += n;
    return p;
  }
  void Flush() {
    m_out.insert(m_out.end(), m_buf, m_buf + m_len);
    m_len = 0;
  }

  void Byte(uint8_t b) { *Room(1) = b; }
  void Raw(const void* data, size_t n) {
    if (n != 0) std::memcpy(Room(n), data, n);
  }
  // A format byte followed by the low `size` bytes of v, big-endian.
  void Head(uint8_t format, uint64_t v, int size) {
    uint8_t* p = Room(1 + static_cast<size_t>(size));
    p[0] = format;
    for (int k = 0; k < size; ++k) p[1 + k] = static_cast<uint8_t>(v >> (8 * (size - 1 - k)));
  }

  void Unsigned(uint64_t v) {
    if (v < 128) {
      Byte(static_cast<uint8_t>(v));
    } else if (v < 256) {
      Head(0xcc, v, 1);
    } else if (v <= 0xffff) {
      Head(0xcd, v, 2);
    } else if (v <= 0xffffffffu) {
      Head(0xce, v, 4);
    } else {
      Head(0xcf, v, 8);
    }
  }

  void Signed(int64_t v) {
    if (v >= 0) return Unsigned(static_cast<uint64_t>(v));
    const auto bits = static_cast<uint64_t>(v);
    if (v >= -32) {
      Byte(static_cast<uint8_t>(bits));
    } else if (v >= -128) {
      Head(0xd0, bits, 1);
    } else if (v >= -32768) {
      Head(0xd1, bits, 2);
    } else if (v >= INT32_MIN) {
      Head(0xd2, bits, 4);
    } else {
      Head(0xd3, bits, 8);
    }
  }

  void Text(const std::string& s) {
    if (engine::IsAscii(s) || engine::IsValidUtf8(s)) return TextBytes(s);
    // Characters that cannot be encoded become replacement characters, as in any encoding
    // of text, so that str on the wire is always valid UTF-8.
    TextBytes(engine::Utf16ToUtf8(engine::Utf8ToUtf16(s)));
  }

  void TextBytes(std::string_view s) {
    const size_t n = s.size();
    if (n < 32) {
      uint8_t* p = Room(1 + n);
      p[0] = static_cast<uint8_t>(0xa0 + n);
      if (n != 0) std::memcpy(p + 1, s.data(), n);
      return;
    }
    if (n < 256) {
      Head(0xd9, n, 1);
    } else if (n < 65536) {
      Head(0xda, n, 2);
    } else {
      Head(0xdb, n, 4);
    }
    Raw(s.data(), n);
  }

  void Binary(const Bytes& b) {
    const size_t n = b.size();
    if (n < 256) {
      Head(0xc4, n, 1);
    } else if (n < 65536) {
      Head(0xc5, n, 2);
    } else {
      Head(0xc6, n, 4);
    }
    Raw(b.data(), n);
  }

  void Stamp(Timestamp t) {
    // Whole seconds and whole milliseconds, both rounded down; finer precision is dropped.
    const int64_t ms = t.UnixMilliseconds();
    int64_t s = ms / 1000;
    if (ms % 1000 < 0) --s;
    const auto ns = static_cast<uint32_t>((ms - s * 1000) * 1'000'000);
    if (s >= 0 && s < (int64_t{1} << 32) && ns == 0) {
      Head(0xd6, 0xff, 1);
      Head32(static_cast<uint32_t>(s));
    } else if (s >= 0 && s < (int64_t{1} << 34)) {
      Head(0xd7, 0xff, 1);
      const uint64_t x = (static_cast<uint64_t>(ns) << 34) | static_cast<uint64_t>(s);
      uint8_t buf[8];
      for (int k = 0; k < 8; ++k) buf[k] = static_cast<uint8_t>(x >> (8 * (7 - k)));
      Raw(buf, 8);
    } else {
      const uint8_t head[3] = {0xc7, 12, 0xff};
      Raw(head, 3);
      Head32(ns);
      uint8_t buf[8];
      const auto us = static_cast<uint64_t>(s);
      for (int k = 0; k < 8; ++k) buf[k] = static_cast<uint8_t>(us >> (8 * (7 - k)));
      Raw(buf, 8);
    }
  }

  void Head32(uint32_t v) {
    const uint8_t buf[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    Raw(buf, 4);
  }

  void ArrayHeader(size_t n) {
    if (n < 16) {
      Byte(static_cast<uint8_t>(0x90 + n));
    } else if (n < 65536) {
      Head(0xdc, n, 2);
    } else {
      Head(0xdd, n, 4);
    }
  }

  void MapHeader(size_t n) {
    if (n < 16) {
      Byte(static_cast<uint8_t>(0x80 + n));
    } else if (n < 65536) {
      Head(0xde, n, 2);
    } else {
      Head(0xdf, n, 4);
    }
  }

  static void CheckDepth(int depth) {
    if (depth > MsgPacker::MaxDepth) {
      throw UnsupportedTypeException(
          fmt::format("TDNN MsgPacker unsupported value: containers nested deeper than {} levels.",
                      MsgPacker::MaxDepth));
    }
  }

  void List(const ValueList& list, int depth) {
    CheckDepth(depth);
    ArrayHeader(list.size());
    for (const Value& v : list) Pack(v, depth);
  }

  void Map(const ValueMap& map, int depth) {
    CheckDepth(depth);
    MapHeader(map.Size());
    for (const auto& [k, v] : map) {
      Pack(k, depth);
      Pack(v, depth);
    }
  }

  // depth: the number of containers around this value.
  void Pack(const Value& v, int depth) {
    switch (v.Kind()) {
      case ValueKind::Null: Byte(0xc0); break;
      case ValueKind::Boolean: Byte(v.AsBool() ? 0xc3 : 0xc2); break;
      case ValueKind::Int8:
      case ValueKind::Int16:
      case ValueKind::Int32:
      case ValueKind::Int64: Signed(v.SignedValue()); break;
      case ValueKind::UInt8:
      case ValueKind::UInt16:
      case ValueKind::UInt32:
      case ValueKind::UInt64:
      case ValueKind::Char16: Unsigned(v.UnsignedValue()); break;
      case ValueKind::Float32: Head(0xca, std::bit_cast<uint32_t>(v.AsFloat32()), 4); break;
      case ValueKind::Float64: Head(0xcb, std::bit_cast<uint64_t>(v.AsFloat64()), 8); break;
      case ValueKind::String: Text(v.AsString()); break;
      case ValueKind::Bytes: Binary(v.AsBytes()); break;
      case ValueKind::Timestamp: Stamp(v.AsTimestamp()); break;
      case ValueKind::List: List(v.AsList(), depth + 1); break;
      case ValueKind::Map: Map(v.AsMap(), depth + 1); break;
      default: throw UnsupportedTypeException::Create(v);
    }
  }

 private:
  void Grow(size_t n) {
    const size_t cap = std::max(m_cap * 2, m_len + n);
    uint8_t* p = nullptr;
    if (m_buf == m_local) {
      p = static_cast<uint8_t*>(std::malloc(cap));
      if (p != nullptr) std::memcpy(p, m_local, m_len);
    } else {
      p = static_cast<uint8_t*>(std::realloc(m_buf, cap));
    }
    if (p == nullptr) throw std::bad_alloc();
    m_buf = p;
    m_cap = cap;
  }

  std::vector<uint8_t>& m_out;
  // Most packets fit here and cost no allocation besides the stream's own.
  uint8_t m_local[1024];
  uint8_t* m_buf = m_local;
  size_t m_len = 0;
  size_t m_cap = sizeof(m_local);
};

}  // namespace

namespace {

template <typename F>
void Write(std::vector<uint8_t>& stream, F&& write) {
  Writer writer(stream);
  try {
    write(writer);
  } catch (...) {
    writer.Flush();  // nothing is rolled back: the stream keeps what was written
    throw;
  }
  writer.Flush();
}

}  // namespace

void MsgPacker::Pack(std::vector<uint8_t>& stream, const Value& value) {
  Write(stream, [&](Writer& w) { w.Pack(value, 0); });
}

void MsgPacker::Pack(std::vector<uint8_t>& stream, const ValueMap& map) {
  Write(stream, [&](Writer& w) { w.Map(map, 1); });
}

void MsgPacker::Pack(std::vector<uint8_t>& stream, const ValueList& list) {
  Write(stream, [&](Writer& w) { w.List(list, 1); });
}

}  // namespace com::tdnn::msgpack
