#include "net/rpc/MsgUnpacker.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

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
    const uint8_t b = m_data[m_pos++];
    if ((b & 0xe0) == 0xa0 && ReadShortText(slot, b & 0x1f)) return;
    if (b <= 0x7f || b >= 0xe0) {
      // Positive and negative fixints, both signed 8-bit.
      TreeBuilder::SetScalar(slot, ValueKind::Int8, static_cast<uint64_t>(static_cast<int8_t>(b)));
      return;
    }
    if (b <= 0x8f) return ReadMap(slot, b & 0x0f);
    if (b <= 0x9f) return ReadList(slot, b & 0x0f);
    if (b <= 0xbf) return ReadText(slot, b & 0x1f);
    switch (b) {
      case 0xc0: return;  // nil: the slot is already null
      case 0xc2: return TreeBuilder::SetScalar(slot, ValueKind::Boolean, 0);
      case 0xc3: return TreeBuilder::SetScalar(slot, ValueKind::Boolean, 1);
      case 0xc4: return ReadBinary(slot, Big(1));
      case 0xc5: return ReadBinary(slot, Big(2));
      case 0xc6: return ReadBinary(slot, Big(4));
      case 0xc7: return ReadExt8(slot);
      case 0xc8: return ReadExtLong(2, "ext16");
      case 0xc9: return ReadExtLong(4, "ext32");
      case 0xca: return TreeBuilder::SetFloat32(slot, std::bit_cast<float>(static_cast<uint32_t>(Big(4))));
      case 0xcb: return TreeBuilder::SetFloat64(slot, std::bit_cast<double>(Big(8)));
      case 0xcc: return TreeBuilder::SetScalar(slot, ValueKind::UInt8, Big(1));
      case 0xcd: return TreeBuilder::SetScalar(slot, ValueKind::UInt16, Big(2));
      case 0xce: return TreeBuilder::SetScalar(slot, ValueKind::UInt32, Big(4));
      case 0xcf: return TreeBuilder::SetScalar(slot, ValueKind::UInt64, Big(8));
      case 0xd0: return SetSigned(slot, ValueKind::Int8, static_cast<int8_t>(Big(1)));
      case 0xd1: return SetSigned(slot, ValueKind::Int16, static_cast<int16_t>(Big(2)));
      case 0xd2: return SetSigned(slot, ValueKind::Int32, static_cast<int32_t>(Big(4)));
      case 0xd3: return SetSigned(slot, ValueKind::Int64, static_cast<int64_t>(Big(8)));
      case 0xd4: return UnsupportedFixExt("fix ext 1");
      case 0xd5: return UnsupportedFixExt("fix ext 2");
      case 0xd6: return ReadFixExt4(slot);
      case 0xd7: return ReadFixExt8(slot);
      case 0xd8: return UnsupportedFixExt("fix ext 16");
      case 0xd9: return ReadText(slot, Big(1));
      case 0xda: return ReadText(slot, Big(2));
      case 0xdb: return ReadText(slot, Big(4));
      case 0xdc: return ReadList(slot, Big(2));
      case 0xdd: return ReadList(slot, Big(4));
      case 0xde: return ReadMap(slot, Big(2));
      case 0xdf: return ReadMap(slot, Big(4));
      default:
        // 0xc1, which the format never uses, reads like a negative fixint.
        return TreeBuilder::SetScalar(slot, ValueKind::Int8,
                                      static_cast<uint64_t>(static_cast<int8_t>(b)));
    }
  }

  // Set once the root is read: a further container fails as soon as its header is read.
  void SetRootTaken() { m_rootTaken = true; }

 private:
  static void SetSigned(Value& slot, ValueKind kind, int64_t v) {
    TreeBuilder::SetScalar(slot, kind, static_cast<uint64_t>(v));
  }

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

  int8_t TypeByte() { return static_cast<int8_t>(Big(1)); }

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

  void ReadFixExt4(Value& slot) {
    const int8_t type = TypeByte();
    if (type != -1) UnsupportedType("fix ext 4", type);
    TreeBuilder::SetTimestamp(slot, MakeStamp(static_cast<int64_t>(Big(4)), 0));
  }

  void ReadFixExt8(Value& slot) {
    const int8_t type = TypeByte();
    if (type != -1) UnsupportedType("fix ext 8", type);
    const uint64_t x = Big(8);
    TreeBuilder::SetTimestamp(slot, MakeStamp(static_cast<int64_t>(x & ((uint64_t{1} << 34) - 1)), x >> 34));
  }

  void ReadExt8(Value& slot) {
    const auto length = static_cast<uint8_t>(Big(1));
    const int8_t type = TypeByte();
    if (length != 12 || type != -1) {
      throw UnsupportedTypeException(
          fmt::format("Unsupported msgPack ext8 format. type {}, data length: {}", type, length));
    }
    const uint64_t ns = Big(4);
    const auto seconds = static_cast<int64_t>(Big(8));
    TreeBuilder::SetTimestamp(slot, MakeStamp(seconds, ns));
  }

  void ReadExtLong(int lengthBytes, const char* name) {
    Big(lengthBytes);
    const int8_t type = TypeByte();
    throw UnsupportedTypeException(
        fmt::format("Unsupported msgPack {} format. type {}", name, type));
  }

  void UnsupportedFixExt(const char* name) { UnsupportedType(name, TypeByte()); }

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
