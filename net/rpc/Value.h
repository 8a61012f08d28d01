// The dynamically typed values of the RPC stack: what the MessagePack and JSON coders read and
// write and what RPC messages carry as parameters. Every value keeps its kind, integer width
// and signedness included, because lookups and conversions see it.
//
// Storage. A Value is 16 bytes: its kind, where its contents live, and the contents (a number,
// up to eight bytes of text or bytes in place, a pointer to longer ones, or a list or map,
// which is one pointer to a block holding its count and its elements). Contents and blocks
// live either on the heap, owned by the value, or in a ValueArena that a reader built a whole
// tree in (the MessagePack reader does). The arena belongs to the tree's root map and goes
// wherever that map is moved. Copying or moving a part out of such a tree gives an owned copy,
// so no value outlives the memory it points to; references into a tree hold only as long as
// its root.
//
// Index: ValueKind, Bytes, Timestamp, ValueConversionError, KeyNotFoundException, ValueArena,
// ValueList, ValueMap, Value, detail::TreeBuilder (building in an arena), ConvertTo<T> (the
// general conversion between primitive kinds).
#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Utf.h"

namespace com::tdnn::common {

enum class ValueKind : uint8_t {
  Null,
  Boolean,
  Int8,
  Int16,
  Int32,
  Int64,
  UInt8,
  UInt16,
  UInt32,
  UInt64,
  Char16,  // a 16-bit character; written as its code unit, never produced by a reader
  Float32,
  Float64,
  String,  // UTF-8 text
  Bytes,
  Timestamp,
  List,
  Map,
};

// The kind's type name, as failure messages show it.
const char* KindName(ValueKind kind);

using Bytes = std::vector<uint8_t>;

// A UTC instant in 100 ns units since 1970-01-01 00:00:00 UTC.
struct Timestamp {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  // The range a date-time can hold: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999 UTC.
  static constexpr int64_t MinTicks = -62'135'596'800 * TicksPerSecond;
  static constexpr int64_t MaxTicks = 253'402'300'800 * TicksPerSecond - 1;

  int64_t ticks = 0;

  static Timestamp FromUnixMilliseconds(int64_t ms) { return {ms * TicksPerMillisecond}; }
  // Fields marked local are taken through the time zone, as any local time is.
  static Timestamp FromDateTime(const engine::DateTime& time) {
    return FromUnixMilliseconds(time.ToUnixMilliseconds());
  }
  // Whole milliseconds, rounded down.
  int64_t UnixMilliseconds() const;
  // UTC fields at millisecond precision.
  engine::DateTime ToDateTime() const;

  friend auto operator<=>(const Timestamp&, const Timestamp&) = default;
};

// A conversion that the value's kind or content does not allow.
class ValueConversionError : public std::runtime_error {
 public:
  enum class Reason : uint8_t {
    InvalidCast,  // the kinds do not convert (a list to a number, null to a number...)
    Overflow,     // the value is out of the target's range
    Format,       // text that does not read as the target
  };
  ValueConversionError(Reason reason, const std::string& message)
      : std::runtime_error(message), m_reason(reason) {}
  Reason GetReason() const { return m_reason; }

 private:
  Reason m_reason;
};

class KeyNotFoundException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class Value;
class ValueList;
class ValueMap;
namespace detail {
struct TreeBuilder;
struct PackAccess;
}

// Memory for one decoded tree: blocks handed out front to back and freed all at once, with
// the root map that owns the arena. Nothing in it is freed alone.
class ValueArena {
 public:
  // An arena whose first block holds at least firstBlock bytes.
  static ValueArena* Create(size_t firstBlock);
  static void Destroy(ValueArena* arena) noexcept;

  void* Allocate(size_t bytes, size_t align) {
    const uintptr_t p = (m_next + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
    if (p > m_end || bytes > m_end - p) return AllocateSlow(bytes, align);
    m_next = p + bytes;
    Unpoison(p, bytes);
    return reinterpret_cast<void*>(p);
  }

  // Set by every change that could put owned contents into the tree (a non-const access to
  // one of its containers). An untouched tree holds nothing but arena memory and is dropped
  // without a walk.
  void Touch() { m_touched = true; }
  bool Touched() const { return m_touched; }

  ValueArena(const ValueArena&) = delete;
  ValueArena& operator=(const ValueArena&) = delete;

 private:
  struct Block {
    Block* next;
    size_t size;
  };

  ValueArena(uintptr_t begin, uintptr_t end) : m_next(begin), m_end(end) {}
  ~ValueArena() = default;
  void* AllocateSlow(size_t bytes, size_t align);
  static void Unpoison(uintptr_t p, size_t bytes);

  uintptr_t m_next;
  uintptr_t m_end;
  Block* m_blocks = nullptr;  // blocks after the first, which the arena itself heads
  size_t m_nextBlock = 0;
  bool m_touched = false;
};

// List of values, in order: one pointer to a block of its count, its room and its elements
// (none for an empty list), in an arena when a reader built it there, else on the heap.
// Moving a list whose block is in an arena copies it.
class ValueList {
 public:
  using value_type = Value;
  using size_type = size_t;
  using reference = Value&;
  using const_reference = const Value&;
  using iterator = Value*;
  using const_iterator = const Value*;

  ValueList() noexcept = default;
  ValueList(std::initializer_list<Value> items);
  ValueList(size_t count, const Value& value);
  ValueList(const ValueList& other);
  ValueList(ValueList&& other) noexcept;
  ValueList& operator=(const ValueList& other);
  ValueList& operator=(ValueList&& other) noexcept;
  ~ValueList() { Release(); }

  size_t size() const noexcept { return m_block ? m_block->size : 0; }
  bool empty() const noexcept { return size() == 0; }
  size_t capacity() const noexcept { return m_block ? m_block->capacity : 0; }
  void reserve(size_t count);
  void clear() noexcept;

  void push_back(const Value& value);
  void push_back(Value&& value);
  template <typename... Args>
  Value& emplace_back(Args&&... args);
  void pop_back() noexcept;

  inline Value& operator[](size_t i) noexcept;
  inline const Value& operator[](size_t i) const noexcept;
  Value& front() noexcept { return (*this)[0]; }
  const Value& front() const noexcept { return (*this)[0]; }
  Value& back() noexcept { return (*this)[size() - 1]; }
  const Value& back() const noexcept { return (*this)[size() - 1]; }
  inline Value* data() noexcept;
  inline const Value* data() const noexcept;
  iterator begin() noexcept { return data(); }
  inline iterator end() noexcept;
  const_iterator begin() const noexcept { return data(); }
  inline const_iterator end() const noexcept;

  friend bool operator==(const ValueList& a, const ValueList& b);

 private:
  friend class Value;
  friend struct detail::TreeBuilder;

  struct Block {
    uint32_t size;
    uint32_t capacity;
    ValueArena* arena;  // where the block is; null: the heap
  };

  inline Value* Items() const noexcept;
  // The elements for a change (see ValueArena::Touch).
  inline Value* Mutable() noexcept;
  bool InArena() const { return m_block && m_block->arena; }
  void Grow(size_t minCapacity);
  void Release() noexcept;
  void CopyFrom(const ValueList& other);

  Block* m_block = nullptr;
};

// Map from value to value. Entries keep the order they were added in. Keys compare by kind
// and value: text by content, numbers only within their kind (Int8 5 and Int32 5 are two
// keys); byte arrays, lists and maps by identity, so such a key never equals another one.
// One pointer to a block of its counts and entries (none for an empty map); a map read by
// the MessagePack reader owns the arena its tree lives in.
class ValueMap {
 public:
  struct Entry;
  using const_iterator = const Entry*;

  ValueMap() noexcept = default;
  ValueMap(std::initializer_list<std::pair<Value, Value>> entries);
  ValueMap(const ValueMap& other);
  ValueMap(ValueMap&& other) noexcept;
  ValueMap& operator=(const ValueMap& other);
  ValueMap& operator=(ValueMap&& other) noexcept;
  ~ValueMap() { Release(); }

  size_t Size() const { return m_block ? m_block->size : 0; }
  bool Empty() const { return Size() == 0; }
  void Reserve(size_t count);

  // Throws std::invalid_argument for a null key or a key already present.
  void Add(Value key, Value value);
  // Add with a null value; returns the stored value so the caller can fill it in place. The
  // reference holds until the next change of this map.
  Value& AddSlot(Value key);

  // Lookup by a key of any kind; null when absent.
  const Value* FindKey(const Value& key) const;
  Value* FindKey(const Value& key);
  // Lookup by a text key, the common case.
  const Value* Find(std::string_view textKey) const;
  Value* Find(std::string_view textKey);
  bool ContainsKey(const Value& key) const { return FindKey(key) != nullptr; }
  bool Contains(std::string_view textKey) const { return Find(textKey) != nullptr; }
  // Throws KeyNotFoundException for an absent key.
  const Value& At(std::string_view textKey) const;

  inline const_iterator begin() const;
  inline const_iterator end() const;

  // Same entries in the same order, compared as values (not as keys).
  friend bool operator==(const ValueMap& a, const ValueMap& b);

 private:
  friend class Value;
  friend struct detail::TreeBuilder;

  struct Block {
    uint32_t size;
    uint32_t capacity;
    // Open-addressing index (entry index + 1, 0 for a free slot), built once the map
    // outgrows a linear scan. Keys compared by identity are not indexed.
    uint32_t slotCount;
    bool ownsArena;     // the root of a decoded tree frees its arena
    uint32_t* slots;
    ValueArena* arena;  // where the block and the index are; null: the heap
  };

  // Maps up to this size are scanned; larger ones keep an index.
  static constexpr size_t kLinearLimit = 16;
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

  inline Entry* Entries() const;
  size_t FindIndex(const Value& key) const;
  size_t FindTextIndex(std::string_view key) const;
  // Checks a key about to become the next entry (null and repeated keys throw
  // std::invalid_argument) and returns the index slot it will take, or kNoSlot; CommitKey
  // then counts the entry and indexes it.
  size_t PrepareKey(const Value& key);
  void CommitKey(size_t slot);
  inline Entry& AppendEntry();
  [[noreturn]] static void ThrowRepeated(const Value& key);
  [[noreturn]] static void ThrowNullKey();
  void Rehash(size_t slotCount);
  void Grow(size_t minCapacity);
  void* AllocateStorage(size_t bytes, size_t align) const;
  void FreeStorage(void* p) const noexcept;
  void Release() noexcept;
  void CopyFrom(const ValueMap& other);
  bool InBorrowedArena() const { return m_block && m_block->arena && !m_block->ownsArena; }
  void Touch() {
    if (m_block && m_block->arena) m_block->arena->Touch();
  }

  Block* m_block = nullptr;
};

class Value {
 public:
  Value() noexcept { m_u.u = 0; }
  Value(std::nullptr_t) noexcept : Value() {}
  Value(bool v) noexcept : m_kind(ValueKind::Boolean) {
    m_u.u = 0;
    m_u.b = v;
  }
  Value(signed char v) noexcept : m_kind(ValueKind::Int8) { m_u.i = v; }
  Value(short v) noexcept : m_kind(ValueKind::Int16) { m_u.i = v; }
  Value(int v) noexcept : m_kind(ValueKind::Int32) { m_u.i = v; }
  Value(long v) noexcept : m_kind(ValueKind::Int64) { m_u.i = v; }
  Value(long long v) noexcept : m_kind(ValueKind::Int64) { m_u.i = v; }
  Value(unsigned char v) noexcept : m_kind(ValueKind::UInt8) { m_u.u = v; }
  Value(unsigned short v) noexcept : m_kind(ValueKind::UInt16) { m_u.u = v; }
  Value(unsigned int v) noexcept : m_kind(ValueKind::UInt32) { m_u.u = v; }
  Value(unsigned long v) noexcept : m_kind(ValueKind::UInt64) { m_u.u = v; }
  Value(unsigned long long v) noexcept : m_kind(ValueKind::UInt64) { m_u.u = v; }
  Value(char16_t v) noexcept : m_kind(ValueKind::Char16) { m_u.u = v; }
  Value(float v) noexcept : m_kind(ValueKind::Float32) {
    m_u.u = 0;
    m_u.f = v;
  }
  Value(double v) noexcept : m_kind(ValueKind::Float64) { m_u.d = v; }
  Value(const char* v) : Value(std::string_view(v)) {}
  Value(std::string_view v) : m_kind(ValueKind::String) { SetOwned(v.data(), v.size()); }
  Value(const std::string& v) : Value(std::string_view(v)) {}
  Value(const Bytes& v) : m_kind(ValueKind::Bytes) { SetOwned(v.data(), v.size()); }
  Value(Timestamp v) noexcept : m_kind(ValueKind::Timestamp) { m_u.t = v; }
  Value(ValueList v) noexcept : m_kind(ValueKind::List) { new (&m_u.list) ValueList(std::move(v)); }
  Value(ValueMap v) noexcept : m_kind(ValueKind::Map) { new (&m_u.map) ValueMap(std::move(v)); }
  // A plain char says nothing about being a number or text.
  Value(char) = delete;
  template <typename T>
  Value(const T*) = delete;

  Value(const Value& other) { CopyFrom(other); }
  // Contents in an arena are copied (see Storage above); the rest is taken over.
  Value(Value&& other) noexcept { MoveFrom(other); }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() { Destroy(); }

  // Replaces this value with one constructed from the arguments, in place.
  template <typename... Args>
  Value& Emplace(Args&&... args) {
    Value made(std::forward<Args>(args)...);  // the arguments may live inside this value
    Destroy();
    Relocate(made);
    return *this;
  }

  ValueKind Kind() const { return m_kind; }
  const char* KindName() const { return common::KindName(m_kind); }
  bool IsNull() const { return m_kind == ValueKind::Null; }
  bool IsBool() const { return m_kind == ValueKind::Boolean; }
  bool IsSignedInteger() const { return m_kind >= ValueKind::Int8 && m_kind <= ValueKind::Int64; }
  bool IsUnsignedInteger() const {
    return m_kind >= ValueKind::UInt8 && m_kind <= ValueKind::UInt64;
  }
  bool IsInteger() const { return IsSignedInteger() || IsUnsignedInteger(); }
  bool IsFloat() const { return m_kind == ValueKind::Float32 || m_kind == ValueKind::Float64; }
  bool IsString() const { return m_kind == ValueKind::String; }
  bool IsBytes() const { return m_kind == ValueKind::Bytes; }
  bool IsTimestamp() const { return m_kind == ValueKind::Timestamp; }
  bool IsList() const { return m_kind == ValueKind::List; }
  bool IsMap() const { return m_kind == ValueKind::Map; }

  // Exact-kind access; another kind throws ValueConversionError (InvalidCast). Signed and
  // unsigned integers of every width read through SignedValue and UnsignedValue. Text and
  // bytes are views of the value's contents, valid while the value is unchanged.
  bool AsBool() const {
    Check(ValueKind::Boolean);
    return m_u.b;
  }
  int64_t SignedValue() const {
    if (!IsSignedInteger()) WrongKind("a signed integer");
    return m_u.i;
  }
  uint64_t UnsignedValue() const {  // also a Char16's code unit
    if (!IsUnsignedInteger() && m_kind != ValueKind::Char16) WrongKind("an unsigned integer");
    return m_u.u;
  }
  char16_t AsChar16() const {
    Check(ValueKind::Char16);
    return static_cast<char16_t>(m_u.u);
  }
  float AsFloat32() const {
    Check(ValueKind::Float32);
    return m_u.f;
  }
  double AsFloat64() const {
    Check(ValueKind::Float64);
    return m_u.d;
  }
  std::string_view AsString() const {
    Check(ValueKind::String);
    return {reinterpret_cast<const char*>(ContentData()), m_size};
  }
  std::span<const uint8_t> AsBytes() const {
    Check(ValueKind::Bytes);
    return {ContentData(), m_size};
  }
  Timestamp AsTimestamp() const {
    Check(ValueKind::Timestamp);
    return m_u.t;
  }
  const ValueList& AsList() const {
    Check(ValueKind::List);
    return m_u.list;
  }
  const ValueMap& AsMap() const {
    Check(ValueKind::Map);
    return m_u.map;
  }
  // A change through these counts as a change of the tree (see ValueArena::Touch).
  ValueList& AsList() {
    Check(ValueKind::List);
    m_u.list.Mutable();
    return m_u.list;
  }
  ValueMap& AsMap() {
    Check(ValueKind::Map);
    m_u.map.Touch();
    return m_u.map;
  }

  // Whether this value and another are the same map key (see ValueMap).
  [[gnu::always_inline]] inline bool SameKey(const Value& other) const;
  // Whether this value is the text key.
  bool IsText(std::string_view text) const {
    return m_kind == ValueKind::String && m_size == text.size() &&
           (m_size == 0 || std::memcmp(ContentData(), text.data(), m_size) == 0);
  }
  // Hash consistent with SameKey for keys that compare by value.
  size_t KeyHash() const;
  bool ComparesByIdentity() const {
    return m_kind == ValueKind::Bytes || m_kind == ValueKind::List || m_kind == ValueKind::Map;
  }

  // Same kind and same value, containers compared element by element. Floats compare as
  // numbers, except that NaN equals NaN.
  friend bool operator==(const Value& a, const Value& b);

  // A short readable form for logs and failure messages (not JSON).
  std::string DebugString() const;

 private:
  friend class ValueList;
  friend class ValueMap;
  friend struct detail::TreeBuilder;
  friend struct detail::PackAccess;

  // Where text and bytes are: in the value itself (up to kInlineBytes), on the heap owned by
  // the value, or in an arena. Every other kind is kInline; lists and maps know their block.
  enum Store : uint8_t { kInline, kOwned, kArena };
  static constexpr size_t kInlineBytes = 8;

  const uint8_t* ContentData() const {
    return m_store == kInline ? reinterpret_cast<const uint8_t*>(m_u.chars) : m_u.bytes;
  }
  // Whether moving this value must copy it: its contents are part of a tree in an arena.
  bool InArena() const {
    return m_store == kArena || (m_kind == ValueKind::List && m_u.list.InArena()) ||
           (m_kind == ValueKind::Map && m_u.map.InBorrowedArena());
  }
  void SetOwned(const void* data, size_t n);
  inline void Destroy() noexcept;
  void ReleaseContents() noexcept;
  void CopyFrom(const Value& other);
  inline void MoveFrom(Value& other) noexcept;
  // Takes other's contents as they are, wherever they live, and leaves other null without
  // freeing anything. How containers move their own elements.
  void Relocate(Value& other) noexcept {
    m_kind = other.m_kind;
    m_store = other.m_store;
    m_size = other.m_size;
    std::memcpy(static_cast<void*>(&m_u), &other.m_u, sizeof(m_u));
    other.m_kind = ValueKind::Null;
    other.m_store = kInline;
  }
  void Check(ValueKind kind) const {
    if (m_kind != kind) WrongKind(common::KindName(kind));
  }
  [[noreturn]] void WrongKind(const char* wanted) const;

  ValueKind m_kind = ValueKind::Null;
  Store m_store = kInline;
  uint32_t m_size = 0;  // bytes of text or bytes
  // Lists and maps are one pointer each, moved bit for bit.
  union Storage {
    Storage() noexcept {}
    ~Storage() {}
    bool b;
    int64_t i;
    uint64_t u;
    float f;
    double d;
    Timestamp t;
    char chars[kInlineBytes];
    const uint8_t* bytes;
    ValueList list;
    ValueMap map;
  } m_u;
};

static_assert(sizeof(Value) == 16, "values stay two words");

struct ValueMap::Entry {
  Entry() noexcept = default;
  template <typename K, typename V>
  Entry(K&& k, V&& v) : key(std::forward<K>(k)), value(std::forward<V>(v)) {}

  Value key;
  Value value;
};

inline Value* ValueList::Items() const noexcept { return reinterpret_cast<Value*>(m_block + 1); }
inline Value* ValueList::Mutable() noexcept {
  if (!m_block) return nullptr;
  if (m_block->arena) m_block->arena->Touch();
  return Items();
}
inline Value& ValueList::operator[](size_t i) noexcept { return Mutable()[i]; }
inline const Value& ValueList::operator[](size_t i) const noexcept { return Items()[i]; }
inline Value* ValueList::data() noexcept { return Mutable(); }
inline const Value* ValueList::data() const noexcept { return m_block ? Items() : nullptr; }
inline ValueList::iterator ValueList::end() noexcept { return data() + size(); }
inline ValueList::const_iterator ValueList::end() const noexcept { return data() + size(); }

inline ValueMap::Entry* ValueMap::Entries() const { return reinterpret_cast<Entry*>(m_block + 1); }
inline ValueMap::const_iterator ValueMap::begin() const { return m_block ? Entries() : nullptr; }
inline ValueMap::const_iterator ValueMap::end() const { return m_block ? Entries() + m_block->size : nullptr; }

inline ValueMap::Entry& ValueMap::AppendEntry() {
  if (!m_block || m_block->size == m_block->capacity) Grow(Size() + 1);
  return *new (Entries() + m_block->size) Entry();
}

inline void Value::Destroy() noexcept {
  // Scalars and text in place own nothing; text in an arena neither. A list or map has its
  // own rule.
  if (m_store == kOwned || m_kind >= ValueKind::List) ReleaseContents();
  m_kind = ValueKind::Null;
  m_store = kInline;
}

inline void Value::MoveFrom(Value& other) noexcept {
  if (other.InArena()) {
    CopyFrom(other);  // the arena may end before this value does
  } else {
    Relocate(other);
  }
}

inline bool Value::SameKey(const Value& other) const {
  if (m_kind != other.m_kind) return false;
  switch (m_kind) {
    case ValueKind::String:
      if (m_size != other.m_size) return false;
      // Short text is always in place, zero above its bytes.
      if (m_size <= kInlineBytes) return m_u.u == other.m_u.u;
      return std::memcmp(m_u.bytes, other.m_u.bytes, m_size) == 0;
    case ValueKind::Null: return true;
    case ValueKind::Boolean: return m_u.b == other.m_u.b;
    // NaN is one key, as are 0 and -0.
    case ValueKind::Float32:
      return m_u.f == other.m_u.f || (m_u.f != m_u.f && other.m_u.f != other.m_u.f);
    case ValueKind::Float64:
      return m_u.d == other.m_u.d || (m_u.d != m_u.d && other.m_u.d != other.m_u.d);
    case ValueKind::Timestamp: return m_u.t == other.m_u.t;
    case ValueKind::Bytes:
    case ValueKind::List:
    case ValueKind::Map: return this == &other;
    default: return m_u.u == other.m_u.u;  // integers and characters, widened alike
  }
}

template <typename... Args>
Value& ValueList::emplace_back(Args&&... args) {
  Value made(std::forward<Args>(args)...);  // before growing: the arguments may be elements
  if (size() == capacity()) Grow(size() + 1);
  Value* slot = new (Mutable() + m_block->size) Value();
  slot->Relocate(made);
  ++m_block->size;
  return *slot;
}

namespace detail {

inline uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

// Up to eight bytes as one little-endian word, zero above them: how short text is held in a
// value, so that such text compares and hashes as a word.
inline uint64_t ShortWord(const char* p, size_t n) {
  auto load = [p](auto word, size_t at) {
    std::memcpy(&word, p + at, sizeof(word));
    return static_cast<uint64_t>(word);
  };
  if (n >= 4) {
    if (n == 8) return load(uint64_t{}, 0);
    return load(uint32_t{}, 0) | (load(uint32_t{}, n - 4) << (8 * (n - 4)));
  }
  if (n >= 2) return load(uint16_t{}, 0) | (load(uint16_t{}, n - 2) << (8 * (n - 2)));
  return n == 1 ? static_cast<uint8_t>(p[0]) : 0;
}

// The key hash of text (Value::KeyHash of a text value).
size_t TextHash(std::string_view text);

// What the MessagePack writer reads of a value past its checks: text of up to eight bytes as
// the word it is kept in, zero above its bytes.
struct PackAccess {
  static bool ShortText(const Value& v, uint64_t& word, size_t& size) {
    if (v.m_kind != ValueKind::String || v.m_store != Value::kInline) return false;
    word = v.m_u.u;
    size = v.m_size;
    return true;
  }
};

// How a reader builds a tree in an arena: containers made there, filled in place, and the
// root map handed out owning the arena. The reader fills every value exactly once, and a
// failure drops the arena with everything in it.
struct TreeBuilder {
  static void SetScalar(Value& slot, ValueKind kind, uint64_t bits) {
    slot.m_kind = kind;
    slot.m_u.u = bits;
  }
  static void SetFloat32(Value& slot, float f) {
    slot.m_kind = ValueKind::Float32;
    slot.m_u.u = 0;
    slot.m_u.f = f;
  }
  static void SetFloat64(Value& slot, double d) {
    slot.m_kind = ValueKind::Float64;
    slot.m_u.d = d;
  }
  static void SetTimestamp(Value& slot, Timestamp t) {
    slot.m_kind = ValueKind::Timestamp;
    slot.m_u.t = t;
  }
  // ASCII text of up to eight bytes, given as the word it is kept in (zero above its bytes).
  static void SetShortText(Value& slot, uint64_t word, size_t n) {
    slot.m_kind = ValueKind::String;
    slot.m_store = Value::kInline;
    slot.m_size = static_cast<uint32_t>(n);
    slot.m_u.u = word;
  }
  // Bytes (n below 4 GiB), copied in place or into the arena.
  static void SetBytes(Value& slot, const uint8_t* data, size_t n, ValueArena& arena) {
    std::memcpy(Contents(slot, n, arena), data, n);
    slot.m_kind = ValueKind::Bytes;
  }
  // The same for text; text that is not strict UTF-8 becomes bytes.
  static void SetText(Value& slot, const uint8_t* data, size_t n, ValueArena& arena) {
    const bool ascii = engine::CopyCheckingAscii(Contents(slot, n, arena), data, n);
    const bool valid = ascii || engine::IsValidUtf8({reinterpret_cast<const char*>(data), n});
    slot.m_kind = valid ? ValueKind::String : ValueKind::Bytes;
  }

  // A list with room for capacity elements (below 4 G).
  static ValueList& SetList(Value& slot, ValueArena& arena, size_t capacity) {
    auto* block = static_cast<ValueList::Block*>(
        arena.Allocate(sizeof(ValueList::Block) + capacity * sizeof(Value), alignof(Value)));
    *block = {0, static_cast<uint32_t>(capacity), &arena};
    slot.m_kind = ValueKind::List;
    slot.m_u.list.m_block = block;
    return slot.m_u.list;
  }
  // A new null element at the end.
  static Value& Append(ValueList& list) {
    if (list.m_block->size == list.m_block->capacity) list.Grow(list.m_block->size + 1);
    return *new (list.Items() + list.m_block->size++) Value();
  }

  static ValueMap& SetMap(Value& slot, ValueArena& arena, size_t capacity) {
    auto* block = static_cast<ValueMap::Block*>(arena.Allocate(
        sizeof(ValueMap::Block) + capacity * sizeof(ValueMap::Entry), alignof(ValueMap::Entry)));
    *block = {0, static_cast<uint32_t>(capacity), 0, false, nullptr, &arena};
    slot.m_kind = ValueKind::Map;
    slot.m_u.map.m_block = block;
    return slot.m_u.map;
  }
  // The next entry, both halves null, not yet part of the map: read its key into it, then
  // AddPending (which checks the key), then read its value.
  static ValueMap::Entry& Pending(ValueMap& map) { return map.AppendEntry(); }
  // Throws std::invalid_argument for a null or repeated key, as ValueMap::Add does. seen is
  // the caller's filter of the map's keys so far, zero for a new map: a key whose bit is not
  // in it needs no scan.
  static void AddPending(ValueMap& map, uint64_t& seen) {
    ValueMap::Block& block = *map.m_block;
    const ValueMap::Entry* entries = map.Entries();
    const Value& key = entries[block.size].key;
    if (block.size < ValueMap::kLinearLimit && key.m_kind == ValueKind::String &&
        key.m_store == Value::kInline) {
      // One multiply spreads the word over the filter's 64 bits.
      const uint64_t bit = uint64_t{1} << (((key.m_u.u ^ key.m_size) * 0x9e3779b97f4a7c15ull) >> 58);
      bool repeated = false;
      if (seen & bit) {
        // Short text is a word: compare words, not through the general key test.
        for (size_t i = 0; i < block.size; ++i) {
          const Value& k = entries[i].key;
          repeated |= k.m_kind == ValueKind::String && k.m_size == key.m_size && k.m_store == Value::kInline &&
                      k.m_u.u == key.m_u.u;
        }
      }
      if (!repeated) {
        seen |= bit;
        ++block.size;
        return;
      }
    }
    AddPendingSlow(map);
  }

  // The root map, owning the arena. root is left null.
  static ValueMap TakeRoot(Value& root) noexcept;

 private:
  static void AddPendingSlow(ValueMap& map);
  static uint8_t* Contents(Value& slot, size_t n, ValueArena& arena) {
    slot.m_size = static_cast<uint32_t>(n);
    if (n <= Value::kInlineBytes) {
      slot.m_store = Value::kInline;
      slot.m_u.u = 0;
      return reinterpret_cast<uint8_t*>(slot.m_u.chars);
    }
    auto* copy = static_cast<uint8_t*>(arena.Allocate(n, 1));
    slot.m_store = Value::kArena;
    slot.m_u.bytes = copy;
    return copy;
  }
};

}  // namespace detail

// The general value conversion of the RPC stack (what Message::Get<T> and Want<T> use).
// Between the primitive kinds (integers of every width, floats, booleans, characters, text) it
// converts by value:
// - integers from integers with a range check, from floats rounded half to even (NaN and
//   values out of range fail), from booleans as 1 or 0, from text in decimal with optional
//   sign and surrounding white space; a character reads as its code unit;
// - floats from every number and from booleans; text reads with '.' as decimal mark,
//   optional exponent, ',' digit groups, and "Infinity", "-Infinity", "NaN" in any case;
// - booleans from numbers (non-zero is true) and from the text "true" or "false" in any case;
// - text from every primitive kind in its invariant text form ("True", "5", "1.5", "1E+20",
//   a timestamp as "MM/dd/yyyy HH:mm:ss").
// Characters convert to and from integers and one-character text only. Bytes, lists, maps
// and timestamps convert only to their own kind (or to text, for a timestamp).
// A null fails, except into std::optional<T> (nullopt) and into Value. std::optional<T>
// converts a non-null value as T does. Value returns the value unchanged.
template <typename T>
T ConvertTo(const Value& value);

namespace detail {
[[noreturn]] void ThrowNull(const char* target);
int64_t ToSigned(const Value& v, int64_t min, int64_t max, const char* target);
uint64_t ToUnsigned(const Value& v, uint64_t max, const char* target);
double ToDouble(const Value& v, const char* target);
bool ToBool(const Value& v);
char16_t ToChar16(const Value& v);
std::string ToText(const Value& v);

template <typename T>
constexpr const char* TargetName() {
  if constexpr (std::is_same_v<T, signed char>)
    return "int8";
  else if constexpr (std::is_same_v<T, short>)
    return "int16";
  else if constexpr (std::is_same_v<T, int>)
    return "int32";
  else if constexpr (std::is_signed_v<T>)
    return "int64";
  else if constexpr (std::is_same_v<T, unsigned char>)
    return "uint8";
  else if constexpr (std::is_same_v<T, unsigned short>)
    return "uint16";
  else if constexpr (std::is_same_v<T, unsigned int>)
    return "uint32";
  else
    return "uint64";
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <typename T>
T ConvertTo(const Value& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Value>) {
    return value;
  } else if constexpr (detail::IsOptional<U>::value) {
    if (value.IsNull()) return std::nullopt;
    return ConvertTo<typename U::value_type>(value);
  } else if constexpr (std::is_same_v<U, bool>) {
    return detail::ToBool(value);
  } else if constexpr (std::is_same_v<U, char16_t>) {
    return detail::ToChar16(value);
  } else if constexpr (std::is_same_v<U, char>) {
    static_assert(!std::is_same_v<U, char>, "convert to signed char or unsigned char");
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    return static_cast<U>(detail::ToSigned(value, std::numeric_limits<U>::min(),
                                           std::numeric_limits<U>::max(), detail::TargetName<U>()));
  } else if constexpr (std::is_integral_v<U> && std::is_unsigned_v<U>) {
    return static_cast<U>(
        detail::ToUnsigned(value, std::numeric_limits<U>::max(), detail::TargetName<U>()));
  } else if constexpr (std::is_same_v<U, double>) {
    return detail::ToDouble(value, "double");
  } else if constexpr (std::is_same_v<U, float>) {
    return static_cast<float>(detail::ToDouble(value, "float"));
  } else if constexpr (std::is_same_v<U, std::string>) {
    return detail::ToText(value);
  } else if constexpr (std::is_same_v<U, Bytes>) {
    if (value.IsNull()) detail::ThrowNull(KindName(ValueKind::Bytes));
    const std::span<const uint8_t> bytes = value.AsBytes();
    return Bytes(bytes.begin(), bytes.end());
  } else if constexpr (std::is_same_v<U, ValueList>) {
    if (value.IsNull()) detail::ThrowNull(KindName(ValueKind::List));
    return value.AsList();
  } else if constexpr (std::is_same_v<U, ValueMap>) {
    if (value.IsNull()) detail::ThrowNull(KindName(ValueKind::Map));
    return value.AsMap();
  } else if constexpr (std::is_same_v<U, Timestamp>) {
    if (value.IsNull()) detail::ThrowNull(KindName(ValueKind::Timestamp));
    return value.AsTimestamp();
  } else {
    static_assert(std::is_same_v<U, void>, "no conversion to this type");
  }
}

}  // namespace com::tdnn::common
