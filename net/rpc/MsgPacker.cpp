#include "net/rpc/MsgPacker.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <string_view>

#include "core/MsgPackWire.h"
#include "engine/Utf.h"

namespace com::tdnn::msgpack {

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

// Writes straight into the stream: it grows the stream ahead of what is written and cuts it
// back to what was written when done (or when a value fails: nothing is rolled back). Each
// value makes room for its largest form first and then writes without further checks.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out)
      : m_out(out), m_base(out.data()), m_pos(m_base + out.size()), m_end(m_pos) {}
  ~Writer() { m_out.resize(static_cast<size_t>(m_pos - m_base)); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Room for n bytes at the returned position; the caller moves m_pos past what it wrote.
  uint8_t* Reserve(size_t n) {
    if (static_cast<size_t>(m_end - m_pos) < n) Grow(n);
    return m_pos;
  }

  void Byte(uint8_t b) {
    uint8_t* p = Reserve(1);
    *p = b;
    m_pos = p + 1;
  }

  // ASCII text is copied and checked in one pass; other text is checked again on its own.
  // Out of line, so that Pack stays small for the scalars and short keys that make up most
  // values.
  [[gnu::noinline]] void Text(std::string_view s) {
    const size_t n = s.size();
    uint8_t* body = wire::PutStrHeader(Reserve(5 + n), n);
    if (engine::CopyCheckingAscii(body, reinterpret_cast<const uint8_t*>(s.data()), n)) {
      m_pos = body + n;
      return;
    }
    NotAscii(s, body);
  }

  [[gnu::noinline]] void NotAscii(std::string_view s, uint8_t* body) {
    if (engine::IsValidUtf8(s)) {
      m_pos = body + s.size();
      return;
    }
    // Characters that cannot be encoded become replacement characters, as in any encoding
    // of text, so that str on the wire is always valid UTF-8.
    const std::string valid = engine::Utf16ToUtf8(engine::Utf8ToUtf16(s));
    uint8_t* p = wire::PutStrHeader(Reserve(5 + valid.size()), valid.size());
    if (!valid.empty()) std::memcpy(p, valid.data(), valid.size());
    m_pos = p + valid.size();
  }

  // Bytes never take a fix format.
  [[gnu::noinline]] void Binary(std::span<const uint8_t> b) {
    const size_t n = b.size();
    uint8_t* p = wire::PutBinHeader(Reserve(5 + n), n);
    if (n != 0) std::memcpy(p, b.data(), n);
    m_pos = p + n;
  }

  [[gnu::noinline]] void Stamp(Timestamp t) {
    // Whole seconds and whole milliseconds, both rounded down; finer precision is dropped.
    const int64_t ms = t.UnixMilliseconds();
    int64_t s = ms / 1000;
    if (ms % 1000 < 0) --s;
    const auto ns = static_cast<uint32_t>((ms - s * 1000) * 1'000'000);
    uint8_t* p = Reserve(15);
    if (s >= 0 && s < (int64_t{1} << 32) && ns == 0) {
      p[0] = 0xd6;
      p[1] = 0xff;
      m_pos = wire::Put32(p + 2, static_cast<uint64_t>(s));
    } else if (s >= 0 && s < (int64_t{1} << 34)) {
      p[0] = 0xd7;
      p[1] = 0xff;
      m_pos = wire::Put64(p + 2, (static_cast<uint64_t>(ns) << 34) | static_cast<uint64_t>(s));
    } else {
      p[0] = 0xc7;
      p[1] = 12;
      p[2] = 0xff;
      m_pos = wire::Put64(wire::Put32(p + 3, ns), static_cast<uint64_t>(s));
    }
  }

  static void CheckDepth(int depth) {
    if (depth > MsgPacker::MaxDepth) {
      throw UnsupportedTypeException(
          fmt::format("TDNN MsgPacker unsupported value: containers nested deeper than {} levels.",
                      MsgPacker::MaxDepth));
    }
  }

  [[gnu::noinline]] void List(const ValueList& list, int depth) {
    CheckDepth(depth);
    m_pos = wire::PutArrayHeader(Reserve(5), list.size());
    for (const Value& v : list) Pack(v, depth);
  }

  [[gnu::noinline]] void Map(const ValueMap& map, int depth) {
    CheckDepth(depth);
    const size_t n = map.Size();
    m_pos = wire::PutMapHeader(Reserve(5), n);
    const ValueMap::Entry* entries = map.begin();
    for (size_t i = 0; i < n; ++i) {
      const size_t before = Written();
      Pack(entries[i].key, depth);
      Pack(entries[i].value, depth);
      // A long map's entries tend to be alike: after the first, make room for the rest at
      // once instead of doubling the stream many times over (within reason).
      if (i == 0 && n > 16) {
        const size_t rest = (Written() - before) * (n - 1);
        if (rest <= kMaxForesight) Plan(Written() + rest);
      }
    }
  }

  size_t Written() const { return static_cast<size_t>(m_pos - m_base); }

  // depth: the number of containers around this value.
  void Pack(const Value& v, int depth) {
    switch (v.Kind()) {
      case ValueKind::Null: Byte(0xc0); break;
      case ValueKind::Boolean: Byte(v.AsBool() ? 0xc3 : 0xc2); break;
      case ValueKind::Int8:
      case ValueKind::Int16:
      case ValueKind::Int32:
      case ValueKind::Int64: m_pos = wire::PutSigned(Reserve(9), v.SignedValue()); break;
      case ValueKind::UInt8:
      case ValueKind::UInt16:
      case ValueKind::UInt32:
      case ValueKind::UInt64:
      case ValueKind::Char16: m_pos = wire::PutUnsigned(Reserve(9), v.UnsignedValue()); break;
      case ValueKind::Float32: m_pos = wire::PutFloat32(Reserve(5), v.AsFloat32()); break;
      case ValueKind::Float64: m_pos = wire::PutFloat64(Reserve(9), v.AsFloat64()); break;
      case ValueKind::String: {
        // Short ASCII text (most keys) goes out as the word it is kept in.
        uint64_t word = 0;
        size_t n = 0;
        if (common::detail::PackAccess::ShortText(v, word, n) && (word & 0x8080808080808080ull) == 0) {
          uint8_t* p = Reserve(9);
          p[0] = static_cast<uint8_t>(0xa0 + n);
          std::memcpy(p + 1, &word, 8);
          m_pos = p + 1 + n;
        } else {
          Text(v.AsString());
        }
        break;
      }
      case ValueKind::Bytes: Binary(v.AsBytes()); break;
      case ValueKind::Timestamp: Stamp(v.AsTimestamp()); break;
      case ValueKind::List: List(v.AsList(), depth + 1); break;
      case ValueKind::Map: Map(v.AsMap(), depth + 1); break;
      default: throw UnsupportedTypeException::Create(v);
    }
  }

 private:
  static constexpr size_t kMaxForesight = size_t{8} << 20;
  static constexpr size_t kGrowStep = size_t{16} << 10;

  // Capacity for total bytes, without lengthening the stream yet.
  void Plan(size_t total) {
    if (total <= m_out.capacity()) return;
    const size_t used = Written();
    m_out.reserve(total);
    Rebase(used);
  }

  void Rebase(size_t used) {
    m_base = m_out.data();
    m_pos = m_base + used;
    m_end = m_base + m_out.size();
  }

  [[gnu::noinline]] void Grow(size_t n) {
    // The capacity doubles, from a size most packets fit in; the stream is lengthened (and
    // so zero-filled) a step at a time, so that the filled bytes are still in the cache when
    // they are written over.
    const size_t used = static_cast<size_t>(m_pos - m_base);
    if (used + n > m_out.capacity()) m_out.reserve(std::max({used + n, m_out.capacity() * 2, size_t{256}}));
    m_out.resize(std::min(m_out.capacity(), used + std::max(n, kGrowStep)));
    Rebase(used);
  }

  std::vector<uint8_t>& m_out;
  uint8_t* m_base;  // m_out's bytes: written up to m_pos, room up to m_end
  uint8_t* m_pos;
  uint8_t* m_end;
};

}  // namespace

void MsgPacker::Pack(std::vector<uint8_t>& stream, const Value& value) {
  Writer(stream).Pack(value, 0);
}

void MsgPacker::Pack(std::vector<uint8_t>& stream, const ValueMap& map) { Writer(stream).Map(map, 1); }

void MsgPacker::Pack(std::vector<uint8_t>& stream, const ValueList& list) {
  Writer(stream).List(list, 1);
}

}  // namespace com::tdnn::msgpack
