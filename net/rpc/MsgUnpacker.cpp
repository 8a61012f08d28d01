#include "net/rpc/MsgUnpacker.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "core/MsgPackWire.h"
#include "engine/Utf.h"

namespace com::tdnn::msgpack {

using common::Timestamp;
using common::Value;
using common::ValueMap;

namespace {

using common::ValueArena;
using common::ValueKind;
using common::detail::TreeBuilder;

constexpr const char* kIncomplete = "Incomplete msgPack binary data.";
constexpr const char* kNotDictionary = "MsgPack binary is not dictionary.";
constexpr const char* kParallelRoots = "MsgPack binary has parallel roots.";

// The first block of a tree's arena: a map of text and numbers takes two to three times its
// wire size (an entry is 32 bytes, text is copied); trees of many small values get further
// blocks.
size_t FirstArenaBlock(size_t wireBytes) {
  constexpr size_t kMaxFirst = size_t{16} << 20;
  return std::min(wireBytes * 3 + 256, kMaxFirst);
}

struct ArenaRelease {
  void operator()(ValueArena* arena) const noexcept { ValueArena::Destroy(arena); }
};

// Reads values into slots of a tree built in one arena. Every slot is null on entry and is
// filled once; nothing read is ever moved, so no value is copied out of the arena.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, size_t pos, ValueArena& arena)
      : m_data(bytes.data()),
        m_size(bytes.size()),
        m_pos(pos),
        m_reserveBudget(m_size - pos),
        m_arena(arena) {}

  size_t Position() const { return m_pos; }

  // Reads one value into slot, which is null on entry.
  void ReadInto(Value& slot) {
    Need(1);
    const uint8_t b = m_data[m_pos];
    if ((b & 0xe0) == 0xa0) {
      ++m_pos;
      if (ReadShortText(slot, b & 0x1f)) return;
      --m_pos;
    }
    if (const size_t want = wire::VisitHeader(m_data, m_size, m_pos, Into{*this, slot})) Truncated(want);
  }

  // Set once the root is read: a further container fails as soon as its header is read.
  void SetRootTaken() { m_rootTaken = true; }

 private:
  [[noreturn]] void Truncated(size_t want) const {
    throw InvalidDataException(
        kIncomplete, std::make_exception_ptr(std::out_of_range(fmt::format(
                         "{} bytes wanted at offset {}, {} left", want, m_pos, m_size - m_pos))));
  }

  void Need(size_t n) const {
    if (m_size - m_pos < n) Truncated(n);
  }

  uint64_t Big(int n) {
    Need(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | m_data[m_pos + static_cast<size_t>(k)];
    m_pos += static_cast<size_t>(n);
    return v;
  }

  void EnterContainer(uint64_t count, uint64_t minBytesPerCount) {
    // Every element takes at least one byte, so a larger count is a truncated input.
    if (count > (m_size - m_pos) / minBytesPerCount) Truncated(count * minBytesPerCount);
    if (m_rootTaken && m_depth == 0) throw InvalidDataException(kParallelRoots);
    if (m_depth >= MsgUnpacker::MaxDepth) {
      throw InvalidDataException(
          fmt::format("Invalid msgPack binary: containers nested deeper than {} levels.",
                      MsgUnpacker::MaxDepth));
    }
    ++m_depth;
  }

  // Room reserved up front for a container's elements. Every element takes a byte of input,
  // so the elements of all containers together never need more than the input's size; counts
  // that claim more (a hostile nesting of large counts) get what is left and grow as read.
  size_t Reservation(uint64_t count) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_reserveBudget));
    m_reserveBudget -= n;
    return n;
  }

  void ReadList(Value& slot, uint64_t count) {
    EnterContainer(count, 1);
    common::ValueList& list = TreeBuilder::SetList(slot, m_arena, Reservation(count));
    for (uint64_t i = 0; i < count; ++i) ReadInto(TreeBuilder::Append(list));
    --m_depth;
  }

  void ReadMap(Value& slot, uint64_t count) {
    EnterContainer(count, 2);
    ValueMap& map = TreeBuilder::SetMap(slot, m_arena, Reservation(count));
    uint64_t seen = 0;
    for (uint64_t i = 0; i < count; ++i) {
      ValueMap::Entry& entry = TreeBuilder::Pending(map);
      ReadInto(entry.key);
      TreeBuilder::AddPending(map, seen);  // a null or repeated key fails before its value is read
      ReadInto(entry.value);
    }
    --m_depth;
  }

  // Text of up to eight ASCII bytes (most keys) with a word of input to spare: read as one
  // word, the form a value keeps it in. False for anything else.
  bool ReadShortText(Value& slot, size_t n) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (n > 8 || m_size - m_pos < 8) return false;
    uint64_t word;
    std::memcpy(&word, m_data + m_pos, 8);
    if (n < 8) word &= n == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * n);
    if (word & 0x8080808080808080ull) return false;
    TreeBuilder::SetShortText(slot, word, n);
    m_pos += n;
    return true;
  }

  // Text that is not strict UTF-8 is kept as the bytes it is.
  void ReadText(Value& slot, uint64_t n) {
    Need(n);
    TreeBuilder::SetText(slot, m_data + m_pos, n, m_arena);
    m_pos += n;
  }

  void ReadBinary(Value& slot, uint64_t n) {
    Need(n);
    TreeBuilder::SetBytes(slot, m_data + m_pos, n, m_arena);
    m_pos += n;
  }

  [[noreturn]] static void OutOfRangeDate(int64_t seconds) {
    throw InvalidDataException(
        kIncomplete, std::make_exception_ptr(std::out_of_range(
                         fmt::format("timestamp of {} s is out of the date-time range", seconds))));
  }

  static Timestamp MakeStamp(int64_t seconds, uint64_t nanoseconds) {
    constexpr int64_t kMinSeconds = Timestamp::MinTicks / Timestamp::TicksPerSecond;
    constexpr int64_t kMaxSeconds = Timestamp::MaxTicks / Timestamp::TicksPerSecond;
    if (seconds < kMinSeconds || seconds > kMaxSeconds) OutOfRangeDate(seconds);
    const int64_t ticks =
        seconds * Timestamp::TicksPerSecond + static_cast<int64_t>(nanoseconds / 100);
    if (ticks < Timestamp::MinTicks || ticks > Timestamp::MaxTicks) OutOfRangeDate(seconds);
    return Timestamp{ticks};
  }

  // Where each header goes: the value it stands for, read into slot.
  struct Into {
    Reader& r;
    Value& slot;
    void Nil() {}  // the slot is already null
    void Boolean(bool b) { TreeBuilder::SetScalar(slot, ValueKind::Boolean, b ? 1 : 0); }
    void Unsigned(uint8_t width, uint64_t v) { TreeBuilder::SetScalar(slot, UnsignedKind(width), v); }
    void Signed(uint8_t width, uint64_t v) { TreeBuilder::SetScalar(slot, SignedKind(width), v); }
    void Float32(uint32_t bits) { TreeBuilder::SetFloat32(slot, std::bit_cast<float>(bits)); }
    void Float64(uint64_t bits) { TreeBuilder::SetFloat64(slot, std::bit_cast<double>(bits)); }
    void Str(uint64_t n) { r.ReadText(slot, n); }
    void Bin(uint64_t n) { r.ReadBinary(slot, n); }
    void Array(uint64_t n) { r.ReadList(slot, n); }
    void Map(uint64_t n) { r.ReadMap(slot, n); }
    void Ext(uint8_t lead, uint64_t length, int8_t type) { r.ReadExt(slot, lead, length, type); }
  };

  static ValueKind UnsignedKind(uint8_t width) {
    switch (width) {
      case 1: return ValueKind::UInt8;
      case 2: return ValueKind::UInt16;
      case 4: return ValueKind::UInt32;
      default: return ValueKind::UInt64;
    }
  }

  static ValueKind SignedKind(uint8_t width) {
    switch (width) {
      case 1: return ValueKind::Int8;
      case 2: return ValueKind::Int16;
      case 4: return ValueKind::Int32;
      default: return ValueKind::Int64;
    }
  }

  // Only timestamps (type -1) in fix ext 4, fix ext 8 and ext 8 of 12 bytes.
  void ReadExt(Value& slot, uint8_t lead, uint64_t length, int8_t extType) {
    switch (lead) {
      case 0xd4: UnsupportedType("fix ext 1", extType);
      case 0xd5: UnsupportedType("fix ext 2", extType);
      case 0xd8: UnsupportedType("fix ext 16", extType);
      case 0xc8: UnsupportedType("ext16", extType);
      case 0xc9: UnsupportedType("ext32", extType);
      case 0xd6:
        if (extType != -1) UnsupportedType("fix ext 4", extType);
        return TreeBuilder::SetTimestamp(slot, MakeStamp(static_cast<int64_t>(Big(4)), 0));
      case 0xd7: {
        if (extType != -1) UnsupportedType("fix ext 8", extType);
        const uint64_t x = Big(8);
        return TreeBuilder::SetTimestamp(
            slot, MakeStamp(static_cast<int64_t>(x & ((uint64_t{1} << 34) - 1)), x >> 34));
      }
      default: {  // ext 8
        if (length != 12 || extType != -1) {
          throw UnsupportedTypeException(fmt::format(
              "Unsupported msgPack ext8 format. type {}, data length: {}", extType, length));
        }
        const uint64_t ns = Big(4);
        const auto seconds = static_cast<int64_t>(Big(8));
        return TreeBuilder::SetTimestamp(slot, MakeStamp(seconds, ns));
      }
    }
  }

  [[noreturn]] static void UnsupportedType(const char* name, int8_t type) {
    throw UnsupportedTypeException(
        fmt::format("Unsupported msgPack {} format. type {}", name, type));
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos;
  size_t m_reserveBudget;
  int m_depth = 0;
  bool m_rootTaken = false;
  ValueArena& m_arena;
};

}  // namespace

ValueMap MsgUnpacker::Unpack(std::span<const uint8_t> bytes, size_t offset, int64_t length) {
  size_t end = bytes.size();
  if (length > 0 && offset < end && static_cast<uint64_t>(length) < end - offset) {
    end = offset + static_cast<size_t>(length);
  }
  const size_t start = std::min(offset, bytes.size());
  // Declared before the root: a failure drops the root first, then its arena.
  std::unique_ptr<ValueArena, ArenaRelease> arena(ValueArena::Create(FirstArenaBlock(end - start)));
  Reader reader(bytes, start, *arena);
  Value root;
  bool haveRoot = false;
  while (reader.Position() < end) {
    if (haveRoot) {
      // A second value: read it (a container only up to its header), then refuse it.
      Value extra;
      reader.ReadInto(extra);
      throw InvalidDataException(kParallelRoots);
    }
    reader.ReadInto(root);
    haveRoot = true;
    reader.SetRootTaken();
  }
  if (!haveRoot || !root.IsMap()) throw InvalidDataException(kNotDictionary);
  arena.release();  // the root owns it now
  return TreeBuilder::TakeRoot(root);
}

}  // namespace com::tdnn::msgpack
