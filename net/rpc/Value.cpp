#include "net/rpc/Value.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/StringFormat.h"
#include "engine/Utf.h"
#include "net/rpc/TextParse.h"

#if defined(__SANITIZE_ADDRESS__)
#define COBALT_ARENA_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COBALT_ARENA_POISONING 1
#endif
#endif
#ifdef COBALT_ARENA_POISONING
#include <sanitizer/asan_interface.h>
#endif

namespace com::tdnn::common {

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Boolean: return "bool";
    case ValueKind::Int8: return "int8";
    case ValueKind::Int16: return "int16";
    case ValueKind::Int32: return "int32";
    case ValueKind::Int64: return "int64";
    case ValueKind::UInt8: return "uint8";
    case ValueKind::UInt16: return "uint16";
    case ValueKind::UInt32: return "uint32";
    case ValueKind::UInt64: return "uint64";
    case ValueKind::Char16: return "char16";
    case ValueKind::Float32: return "float32";
    case ValueKind::Float64: return "float64";
    case ValueKind::String: return "string";
    case ValueKind::Bytes: return "bytes";
    case ValueKind::Timestamp: return "timestamp";
    case ValueKind::List: return "list";
    case ValueKind::Map: return "map";
  }
  return "unknown";
}

// ---- Timestamp ------------------------------------------------------------------------------

int64_t Timestamp::UnixMilliseconds() const {
  const int64_t q = ticks / TicksPerMillisecond;
  return (ticks % TicksPerMillisecond < 0) ? q - 1 : q;
}

engine::DateTime Timestamp::ToDateTime() const {
  return engine::DateTime::FromUnixMilliseconds(UnixMilliseconds(), false);
}

// ---- ValueArena -----------------------------------------------------------------------------

namespace {

constexpr size_t kBlockAlign = 16;
constexpr size_t kMaxBlockGrowth = size_t{64} << 20;

constexpr size_t RoundUp(size_t n, size_t align) { return (n + align - 1) & ~(align - 1); }

// Under AddressSanitizer the unused rest of each block is poisoned, so that a read past what
// was handed out is caught as it would be past a heap allocation.
void Poison([[maybe_unused]] uintptr_t p, [[maybe_unused]] size_t bytes) {
#ifdef COBALT_ARENA_POISONING
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(p), bytes);
#endif
}

}  // namespace

void ValueArena::Unpoison([[maybe_unused]] uintptr_t p, [[maybe_unused]] size_t bytes) {
#ifdef COBALT_ARENA_POISONING
  ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(p), bytes);
#endif
}

ValueArena* ValueArena::Create(size_t firstBlock) {
  // The arena heads its own first block: one allocation for a small tree.
  constexpr size_t kHead = RoundUp(sizeof(ValueArena), kBlockAlign);
  firstBlock = RoundUp(std::max<size_t>(firstBlock, 64), kBlockAlign);
  void* raw = ::operator new(kHead + firstBlock);
  const uintptr_t begin = reinterpret_cast<uintptr_t>(raw) + kHead;
  auto* arena = new (raw) ValueArena(begin, begin + firstBlock);
  arena->m_nextBlock = firstBlock * 2;
  Poison(begin, firstBlock);
  return arena;
}

void ValueArena::Destroy(ValueArena* arena) noexcept {
  if (!arena) return;
  for (Block* b = arena->m_blocks; b != nullptr;) {
    Block* next = b->next;
    Unpoison(reinterpret_cast<uintptr_t>(b), b->size);
    ::operator delete(b);
    b = next;
  }
  const uintptr_t self = reinterpret_cast<uintptr_t>(arena);
  Unpoison(self, RoundUp(sizeof(ValueArena), kBlockAlign));
  arena->~ValueArena();
  ::operator delete(arena);
}

void* ValueArena::AllocateSlow(size_t bytes, size_t align) {
  constexpr size_t kHead = RoundUp(sizeof(Block), kBlockAlign);
  if (bytes > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
  const size_t room = RoundUp(std::max(m_nextBlock, bytes + align), kBlockAlign);
  void* raw = ::operator new(kHead + room);
  auto* block = new (raw) Block{m_blocks, kHead + room};
  m_blocks = block;
  m_nextBlock = std::max(room, std::min(room * 2, kMaxBlockGrowth));
  m_next = reinterpret_cast<uintptr_t>(raw) + kHead;
  m_end = m_next + room;
  Poison(m_next, room);
  return Allocate(bytes, align);
}

// ---- Value ----------------------------------------------------------------------------------

void Value::SetOwned(const void* data, size_t n) {
  if (n > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("a value's text or bytes cannot exceed 4 GiB");
  }
  if (n <= kInlineBytes) {
    m_u.u = 0;
    if (n != 0) std::memcpy(m_u.chars, data, n);
    m_store = kInline;
  } else {
    auto* p = static_cast<uint8_t*>(::operator new(n));
    std::memcpy(p, data, n);
    m_u.bytes = p;
    m_store = kOwned;
  }
  m_size = static_cast<uint32_t>(n);
}

void Value::ReleaseContents() noexcept {
  switch (m_kind) {
    case ValueKind::String:
    case ValueKind::Bytes:
      if (m_store == kOwned) ::operator delete(const_cast<uint8_t*>(m_u.bytes));
      break;
    case ValueKind::List: m_u.list.~ValueList(); break;
    case ValueKind::Map: m_u.map.~ValueMap(); break;
    default: break;
  }
}

void Value::CopyFrom(const Value& other) {
  switch (other.m_kind) {
    case ValueKind::List: new (&m_u.list) ValueList(other.m_u.list); break;
    case ValueKind::Map: new (&m_u.map) ValueMap(other.m_u.map); break;
    case ValueKind::String:
    case ValueKind::Bytes:
      if (other.m_store != kInline) {
        SetOwned(other.ContentData(), other.m_size);
        break;
      }
      [[fallthrough]];
    default:
      m_store = kInline;
      m_size = other.m_size;
      std::memcpy(static_cast<void*>(&m_u), &other.m_u, sizeof(m_u));
      break;
  }
  m_kind = other.m_kind;
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);  // the source may live inside this value
    Destroy();
    Relocate(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    Value taken(std::move(other));
    Destroy();
    Relocate(taken);
  }
  return *this;
}

void Value::WrongKind(const char* wanted) const {
  throw ValueConversionError(ValueConversionError::Reason::InvalidCast,
                             fmt::format("Value of kind {} is not {}.", KindName(), wanted));
}

namespace {

using detail::Mix;

}  // namespace

size_t Value::KeyHash() const {
  uint64_t bits = 0;
  switch (m_kind) {
    case ValueKind::String:
      // Short text is its word (what TextHash makes of it).
      if (m_store == kInline) return static_cast<size_t>(detail::Mix(m_u.u ^ (uint64_t{m_size} << 59)));
      return detail::TextHash(AsString());
    case ValueKind::Boolean: bits = m_u.b ? 1 : 0; break;
    case ValueKind::Float32:
    case ValueKind::Float64: {
      double d = m_kind == ValueKind::Float32 ? m_u.f : m_u.d;
      if (d == 0) d = 0;  // -0 and 0 are one key
      if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
      bits = std::bit_cast<uint64_t>(d);
      break;
    }
    case ValueKind::Timestamp: bits = static_cast<uint64_t>(m_u.t.ticks); break;
    case ValueKind::Bytes:
    case ValueKind::List:
    case ValueKind::Map: bits = reinterpret_cast<uintptr_t>(this); break;
    case ValueKind::Null: break;
    default: bits = m_u.u; break;
  }
  return static_cast<size_t>(Mix(bits ^ (static_cast<uint64_t>(m_kind) << 56)));
}

bool operator==(const Value& a, const Value& b) {
  if (a.m_kind != b.m_kind) return false;
  switch (a.m_kind) {
    case ValueKind::Bytes:
      return a.m_size == b.m_size &&
             (a.m_size == 0 || std::memcmp(a.ContentData(), b.ContentData(), a.m_size) == 0);
    case ValueKind::List: return a.m_u.list == b.m_u.list;
    case ValueKind::Map: return a.m_u.map == b.m_u.map;
    default: return a.SameKey(b);
  }
}

std::string Value::DebugString() const {
  switch (m_kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Boolean: return m_u.b ? "true" : "false";
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: return fmt::format("{}({})", KindName(), m_u.i);
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Char16: return fmt::format("{}({})", KindName(), m_u.u);
    case ValueKind::Float32: return fmt::format("float32({})", m_u.f);
    case ValueKind::Float64: return fmt::format("float64({})", m_u.d);
    case ValueKind::String: return fmt::format("\"{}\"", AsString());
    case ValueKind::Bytes: {
      std::string out = "bytes[";
      const std::span<const uint8_t> bytes = AsBytes();
      for (size_t i = 0; i < bytes.size(); ++i) {
        fmt::format_to(std::back_inserter(out), "{}{:02x}", i ? " " : "", bytes[i]);
      }
      return out + "]";
    }
    case ValueKind::Timestamp: return fmt::format("timestamp({})", m_u.t.ticks);
    case ValueKind::List: {
      std::string out = "[";
      for (size_t i = 0; i < m_u.list.size(); ++i) {
        if (i) out += ", ";
        out += std::as_const(m_u.list)[i].DebugString();
      }
      return out + "]";
    }
    case ValueKind::Map: {
      std::string out = "{";
      bool first = true;
      for (const auto& [k, v] : m_u.map) {
        if (!first) out += ", ";
        first = false;
        out += k.DebugString() + ": " + v.DebugString();
      }
      return out + "}";
    }
  }
  return {};
}

// ---- ValueList ------------------------------------------------------------------------------

ValueList::ValueList(std::initializer_list<Value> items) {
  reserve(items.size());
  for (const Value& v : items) new (Items() + m_block->size++) Value(v);
}

ValueList::ValueList(size_t count, const Value& value) {
  reserve(count);
  for (size_t i = 0; i < count; ++i) new (Items() + m_block->size++) Value(value);
}

ValueList::ValueList(const ValueList& other) { CopyFrom(other); }

ValueList::ValueList(ValueList&& other) noexcept {
  if (other.InArena()) {
    CopyFrom(other);  // the arena may end before this list does
  } else {
    m_block = std::exchange(other.m_block, nullptr);
  }
}

ValueList& ValueList::operator=(const ValueList& other) {
  if (this != &other) {
    Mutable();  // a part of a tree takes owned contents
    ValueList copy(other);
    Release();
    m_block = std::exchange(copy.m_block, nullptr);
  }
  return *this;
}

ValueList& ValueList::operator=(ValueList&& other) noexcept {
  if (this != &other) {
    Mutable();
    ValueList taken(std::move(other));  // other may live inside this list
    Release();
    m_block = std::exchange(taken.m_block, nullptr);
  }
  return *this;
}

void ValueList::CopyFrom(const ValueList& other) {
  const size_t n = other.size();
  if (n == 0) return;
  reserve(n);
  const Value* from = other.Items();
  for (size_t i = 0; i < n; ++i) new (Items() + m_block->size++) Value(from[i]);
}

void ValueList::Release() noexcept {
  if (!m_block) return;
  Value* items = Items();
  for (size_t i = 0; i < m_block->size; ++i) items[i].Destroy();
  if (!m_block->arena) ::operator delete(m_block);
  m_block = nullptr;
}

void ValueList::clear() noexcept {
  Value* items = Mutable();
  if (!items) return;
  for (size_t i = 0; i < m_block->size; ++i) items[i].Destroy();
  m_block->size = 0;
}

void ValueList::reserve(size_t count) {
  Mutable();
  if (count > capacity()) Grow(count);
}

void ValueList::Grow(size_t minCapacity) {
  const size_t capacity = std::max({minCapacity, this->capacity() * 2, size_t{4}});
  if (capacity > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  ValueArena* arena = m_block ? m_block->arena : nullptr;
  const size_t bytes = sizeof(Block) + capacity * sizeof(Value);
  auto* block = static_cast<Block*>(arena ? arena->Allocate(bytes, alignof(Value)) : ::operator new(bytes));
  *block = {0, static_cast<uint32_t>(capacity), arena};
  if (m_block) {
    Value* from = Items();
    Value* to = reinterpret_cast<Value*>(block + 1);
    for (size_t i = 0; i < m_block->size; ++i) (new (to + i) Value())->Relocate(from[i]);
    block->size = m_block->size;
    if (!arena) ::operator delete(m_block);
  }
  m_block = block;
}

void ValueList::push_back(const Value& value) { emplace_back(value); }
void ValueList::push_back(Value&& value) { emplace_back(std::move(value)); }

void ValueList::pop_back() noexcept { Mutable()[--m_block->size].Destroy(); }

bool operator==(const ValueList& a, const ValueList& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

// ---- ValueMap -------------------------------------------------------------------------------

namespace {
constexpr size_t kNotFound = static_cast<size_t>(-1);
}  // namespace

ValueMap::ValueMap(std::initializer_list<std::pair<Value, Value>> entries) {
  Reserve(entries.size());
  for (const auto& [k, v] : entries) Add(k, v);
}

ValueMap::ValueMap(const ValueMap& other) { CopyFrom(other); }

ValueMap::ValueMap(ValueMap&& other) noexcept {
  if (other.InBorrowedArena()) {
    CopyFrom(other);  // a part of a decoded tree: the arena stays with its root
  } else {
    m_block = std::exchange(other.m_block, nullptr);
  }
}

ValueMap& ValueMap::operator=(const ValueMap& other) {
  if (this != &other) {
    if (InBorrowedArena()) Touch();  // a part of a tree takes owned contents
    ValueMap copy(other);
    Release();
    m_block = std::exchange(copy.m_block, nullptr);
  }
  return *this;
}

ValueMap& ValueMap::operator=(ValueMap&& other) noexcept {
  if (this != &other) {
    if (InBorrowedArena()) Touch();  // a part of a tree takes contents that may be owned
    ValueMap taken(std::move(other));  // other may live inside this map
    Release();
    m_block = std::exchange(taken.m_block, nullptr);
  }
  return *this;
}

void ValueMap::CopyFrom(const ValueMap& other) {
  const size_t n = other.Size();
  if (n == 0) return;
  Reserve(n);
  const Entry* from = other.Entries();
  for (size_t i = 0; i < n; ++i) {
    new (Entries() + m_block->size) Entry(from[i].key, from[i].value);
    ++m_block->size;
  }
  if (other.m_block->slots) Rehash(other.m_block->slotCount);
}

void ValueMap::Release() noexcept {
  if (!m_block) return;
  Block& block = *m_block;
  ValueArena* ownArena = block.ownsArena ? block.arena : nullptr;
  // A decoded tree nobody changed holds only arena memory: no walk.
  if (!ownArena || ownArena->Touched()) {
    Entry* entries = Entries();
    for (size_t i = 0; i < block.size; ++i) {
      entries[i].key.Destroy();
      entries[i].value.Destroy();
    }
    FreeStorage(block.slots);
    FreeStorage(m_block);
  }
  // The block and everything in the tree are in the arena, freed last.
  if (ownArena) ValueArena::Destroy(ownArena);
  m_block = nullptr;
}

void* ValueMap::AllocateStorage(size_t bytes, size_t align) const {
  ValueArena* arena = m_block ? m_block->arena : nullptr;
  return arena ? arena->Allocate(bytes, align) : ::operator new(bytes);
}

void ValueMap::FreeStorage(void* p) const noexcept {
  if (!(m_block && m_block->arena)) ::operator delete(p);
}

void ValueMap::Reserve(size_t count) {
  Touch();
  if (count > (m_block ? m_block->capacity : 0)) Grow(count);
}

void ValueMap::Grow(size_t minCapacity) {
  const size_t old = m_block ? m_block->capacity : 0;
  const size_t capacity = std::max({minCapacity, old * 2, size_t{4}});
  if (capacity > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  auto* block = static_cast<Block*>(
      AllocateStorage(sizeof(Block) + capacity * sizeof(Entry), alignof(Entry)));
  if (m_block) {
    *block = *m_block;
    Entry* from = Entries();
    auto* to = reinterpret_cast<Entry*>(block + 1);
    for (size_t i = 0; i < m_block->size; ++i) {
      Entry* e = new (to + i) Entry();
      e->key.Relocate(from[i].key);
      e->value.Relocate(from[i].value);
    }
    FreeStorage(m_block);
  } else {
    *block = {0, 0, 0, false, nullptr, nullptr};
  }
  block->capacity = static_cast<uint32_t>(capacity);
  m_block = block;
}

size_t ValueMap::FindIndex(const Value& key) const {
  if (key.ComparesByIdentity() || !m_block) return kNotFound;
  if (key.IsString()) return FindTextIndex(key.AsString());
  const Entry* entries = Entries();
  if (!m_block->slots) {
    for (size_t i = 0; i < m_block->size; ++i) {
      if (entries[i].key.SameKey(key)) return i;
    }
    return kNotFound;
  }
  const uint32_t* slots = m_block->slots;
  const size_t mask = m_block->slotCount - 1;
  for (size_t s = key.KeyHash() & mask;; s = (s + 1) & mask) {
    if (slots[s] == 0) return kNotFound;
    if (entries[slots[s] - 1].key.SameKey(key)) return slots[s] - 1;
  }
}

size_t ValueMap::FindTextIndex(std::string_view key) const {
  if (!m_block) return kNotFound;
  const Entry* entries = Entries();
  if (!m_block->slots) {
    for (size_t i = 0; i < m_block->size; ++i) {
      if (entries[i].key.IsText(key)) return i;
    }
    return kNotFound;
  }
  const uint32_t* slots = m_block->slots;
  const size_t mask = m_block->slotCount - 1;
  for (size_t s = detail::TextHash(key) & mask;; s = (s + 1) & mask) {
    if (slots[s] == 0) return kNotFound;
    if (entries[slots[s] - 1].key.IsText(key)) return slots[s] - 1;
  }
}

const Value* ValueMap::FindKey(const Value& key) const {
  const size_t i = FindIndex(key);
  return i == kNotFound ? nullptr : &Entries()[i].value;
}
const Value* ValueMap::Find(std::string_view textKey) const {
  const size_t i = FindTextIndex(textKey);
  return i == kNotFound ? nullptr : &Entries()[i].value;
}
Value* ValueMap::FindKey(const Value& key) {
  Touch();
  return const_cast<Value*>(std::as_const(*this).FindKey(key));
}
Value* ValueMap::Find(std::string_view textKey) {
  Touch();
  return const_cast<Value*>(std::as_const(*this).Find(textKey));
}

const Value& ValueMap::At(std::string_view textKey) const {
  if (const Value* v = Find(textKey)) return *v;
  throw KeyNotFoundException(fmt::format("The key \"{}\" is not in the map.", textKey));
}

void ValueMap::ThrowRepeated(const Value& key) {
  throw std::invalid_argument(fmt::format("The map already holds the key {}.", key.DebugString()));
}

void ValueMap::ThrowNullKey() { throw std::invalid_argument("A map key cannot be null."); }

size_t ValueMap::PrepareKey(const Value& key) {
  if (key.IsNull()) ThrowNullKey();
  if (key.ComparesByIdentity() || !m_block) return kNoSlot;
  const Entry* entries = Entries();
  if (!m_block->slots) {
    for (size_t i = 0; i < m_block->size; ++i) {
      if (entries[i].key.SameKey(key)) ThrowRepeated(key);
    }
    return kNoSlot;
  }
  // One probe finds a repeated key or the free slot the new one takes.
  if ((size_t{m_block->size} + 1) * 2 > m_block->slotCount) Rehash(size_t{m_block->slotCount} * 2);
  const uint32_t* slots = m_block->slots;
  const size_t mask = m_block->slotCount - 1;
  size_t s = key.KeyHash() & mask;
  for (; slots[s] != 0; s = (s + 1) & mask) {
    if (entries[slots[s] - 1].key.SameKey(key)) ThrowRepeated(key);
  }
  return s;
}

void ValueMap::CommitKey(size_t slot) {
  const size_t size = ++m_block->size;
  if (m_block->slots) {
    if (slot != kNoSlot) m_block->slots[slot] = static_cast<uint32_t>(size);
  } else if (size > kLinearLimit) {
    Rehash(std::bit_ceil(std::max<size_t>(m_block->capacity, size) * 2));
  }
}

void ValueMap::Rehash(size_t slotCount) {
  auto* slots = static_cast<uint32_t*>(AllocateStorage(slotCount * sizeof(uint32_t), alignof(uint32_t)));
  std::memset(slots, 0, slotCount * sizeof(uint32_t));
  const size_t mask = slotCount - 1;
  const Entry* entries = Entries();
  for (size_t i = 0; i < m_block->size; ++i) {
    const Value& k = entries[i].key;
    if (k.ComparesByIdentity()) continue;
    size_t s = k.KeyHash() & mask;
    while (slots[s] != 0) s = (s + 1) & mask;
    slots[s] = static_cast<uint32_t>(i + 1);
  }
  FreeStorage(m_block->slots);
  m_block->slots = slots;
  m_block->slotCount = static_cast<uint32_t>(slotCount);
}

void ValueMap::Add(Value key, Value value) {
  Touch();
  const size_t slot = PrepareKey(key);
  Entry& e = AppendEntry();
  e.key.Relocate(key);
  e.value.Relocate(value);
  CommitKey(slot);
}

Value& ValueMap::AddSlot(Value key) {
  Touch();
  const size_t slot = PrepareKey(key);
  Entry& e = AppendEntry();
  e.key.Relocate(key);
  CommitKey(slot);
  return e.value;
}

bool operator==(const ValueMap& a, const ValueMap& b) {
  const size_t n = a.Size();
  if (n != b.Size()) return false;
  const ValueMap::Entry* x = a.begin();
  const ValueMap::Entry* y = b.begin();
  for (size_t i = 0; i < n; ++i) {
    if (!(x[i].key == y[i].key) || !(x[i].value == y[i].value)) return false;
  }
  return true;
}

// ---- TreeBuilder ----------------------------------------------------------------------------

namespace detail {

size_t TextHash(std::string_view s) {
  if (s.size() <= 8) {
    // The same word a short text value holds in place.
    return static_cast<size_t>(Mix(ShortWord(s.data(), s.size()) ^ (uint64_t{s.size()} << 59)));
  }
  return static_cast<size_t>(Mix(std::hash<std::string_view>{}(s) ^ static_cast<uint64_t>(ValueKind::String)));
}

void TreeBuilder::AddPendingSlow(ValueMap& map) {
  const ValueMap::Entry& pending = map.Entries()[map.m_block->size];
  map.CommitKey(map.PrepareKey(pending.key));
}

ValueMap TreeBuilder::TakeRoot(Value& root) noexcept {
  ValueMap out;
  out.m_block = root.m_u.map.m_block;
  out.m_block->ownsArena = true;
  root.m_kind = ValueKind::Null;
  root.m_store = Value::kInline;
  return out;
}

}  // namespace detail

// ---- Conversion -----------------------------------------------------------------------------

namespace detail {

using Reason = ValueConversionError::Reason;

void ThrowNull(const char* target) {
  throw ValueConversionError(Reason::InvalidCast,
                             fmt::format("A null value cannot be converted to {}.", target));
}

namespace {

[[noreturn]] void ThrowCast(const Value& v, const char* target) {
  throw ValueConversionError(
      Reason::InvalidCast,
      fmt::format("A {} value cannot be converted to {}.", v.KindName(), target));
}

[[noreturn]] void ThrowOverflow(const Value& v, const char* target) {
  throw ValueConversionError(Reason::Overflow,
                             fmt::format("{} is out of the range of {}.", v.DebugString(), target));
}

[[noreturn]] void ThrowFormat(std::string_view text, const char* target) {
  throw ValueConversionError(Reason::Format,
                             fmt::format("The text \"{}\" does not read as {}.", text, target));
}

// Round half to even, as the general conversion of floats to integers does.
double RoundEven(double d) { return std::nearbyint(d); }

}  // namespace

int64_t ToSigned(const Value& v, int64_t min, int64_t max, const char* target) {
  switch (v.Kind()) {
    case ValueKind::Null: ThrowNull(target);
    case ValueKind::Boolean: return v.AsBool() ? 1 : 0;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: {
      const int64_t i = v.SignedValue();
      if (i < min || i > max) ThrowOverflow(v, target);
      return i;
    }
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Char16: {
      const uint64_t u = v.UnsignedValue();
      if (u > static_cast<uint64_t>(max)) ThrowOverflow(v, target);
      return static_cast<int64_t>(u);
    }
    case ValueKind::Float32:
    case ValueKind::Float64: {
      const double r = RoundEven(v.Kind() == ValueKind::Float32 ? v.AsFloat32() : v.AsFloat64());
      // max + 1 is a power of two and exact as a double, unlike max itself.
      if (!(r >= static_cast<double>(min) && r < static_cast<double>(max) + 1.0)) {
        ThrowOverflow(v, target);
      }
      return static_cast<int64_t>(r);
    }
    case ValueKind::String: {
      const std::string_view text = text::TrimAscii(v.AsString());
      int64_t out = 0;
      switch (text::ParseSigned(text, out)) {
        case text::ParseResult::Format: ThrowFormat(v.AsString(), target);
        case text::ParseResult::Overflow: ThrowOverflow(v, target);
        case text::ParseResult::Ok: break;
      }
      if (out < min || out > max) ThrowOverflow(v, target);
      return out;
    }
    default: ThrowCast(v, target);
  }
}

uint64_t ToUnsigned(const Value& v, uint64_t max, const char* target) {
  switch (v.Kind()) {
    case ValueKind::Null: ThrowNull(target);
    case ValueKind::Boolean: return v.AsBool() ? 1 : 0;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: {
      const int64_t i = v.SignedValue();
      if (i < 0 || static_cast<uint64_t>(i) > max) ThrowOverflow(v, target);
      return static_cast<uint64_t>(i);
    }
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Char16: {
      const uint64_t u = v.UnsignedValue();
      if (u > max) ThrowOverflow(v, target);
      return u;
    }
    case ValueKind::Float32:
    case ValueKind::Float64: {
      const double r = RoundEven(v.Kind() == ValueKind::Float32 ? v.AsFloat32() : v.AsFloat64());
      if (!(r >= 0.0 && r < static_cast<double>(max) + 1.0)) ThrowOverflow(v, target);
      return static_cast<uint64_t>(r);
    }
    case ValueKind::String: {
      const std::string_view text = text::TrimAscii(v.AsString());
      uint64_t out = 0;
      switch (text::ParseUnsigned(text, out)) {
        case text::ParseResult::Format: ThrowFormat(v.AsString(), target);
        case text::ParseResult::Overflow: ThrowOverflow(v, target);
        case text::ParseResult::Ok: break;
      }
      if (out > max) ThrowOverflow(v, target);
      return out;
    }
    default: ThrowCast(v, target);
  }
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return engine::ToLowerInvariant(a) == engine::ToLowerInvariant(b);
}

}  // namespace

double ToDouble(const Value& v, const char* target) {
  switch (v.Kind()) {
    case ValueKind::Null: ThrowNull(target);
    case ValueKind::Boolean: return v.AsBool() ? 1.0 : 0.0;
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: return static_cast<double>(v.SignedValue());
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: return static_cast<double>(v.UnsignedValue());
    case ValueKind::Float32: return v.AsFloat32();
    case ValueKind::Float64: return v.AsFloat64();
    case ValueKind::String: {
      std::string_view text = text::TrimAscii(v.AsString());
      std::string_view body = text;
      bool negative = false;
      if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
      }
      if (EqualsIgnoreCase(body, "infinity") || body == "\xE2\x88\x9E") {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
      }
      if (EqualsIgnoreCase(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
      double out = 0;
      if (text::ParseFloat(text, true, out) != text::ParseResult::Ok) {
        ThrowFormat(v.AsString(), target);
      }
      return out;
    }
    default: ThrowCast(v, target);
  }
}

bool ToBool(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Null: ThrowNull("bool");
    case ValueKind::Boolean: return v.AsBool();
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: return v.SignedValue() != 0;
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: return v.UnsignedValue() != 0;
    case ValueKind::Float32: return v.AsFloat32() != 0;
    case ValueKind::Float64: return v.AsFloat64() != 0;
    case ValueKind::String: {
      // White space and NUL characters around the word do not count.
      const std::string_view s = v.AsString();
      size_t begin = 0;
      size_t end = s.size();
      while (begin < end) {
        size_t i = begin;
        const char32_t c = engine::DecodeUtf8(s, i);
        if (c != 0 && !text::IsWhiteSpace(c)) break;
        begin = i;
      }
      while (end > begin) {
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        size_t i = start;
        const char32_t c = engine::DecodeUtf8(s, i);
        if (i != end || (c != 0 && !text::IsWhiteSpace(c))) break;
        end = start;
      }
      const std::string_view word(s.data() + begin, end - begin);
      if (EqualsIgnoreCase(word, "true")) return true;
      if (EqualsIgnoreCase(word, "false")) return false;
      ThrowFormat(s, "bool");
    }
    default: ThrowCast(v, "bool");
  }
}

char16_t ToChar16(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Null: ThrowNull("char16");
    case ValueKind::Char16: return v.AsChar16();
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: return static_cast<char16_t>(ToUnsigned(v, 0xFFFF, "char16"));
    case ValueKind::String: {
      const std::u16string units = engine::Utf8ToUtf16(v.AsString());
      if (units.size() != 1) ThrowFormat(v.AsString(), "char16");
      return units[0];
    }
    default: ThrowCast(v, "char16");
  }
}

std::string ToText(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Null: ThrowNull("string");
    case ValueKind::Boolean: return v.AsBool() ? "True" : "False";
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: return fmt::format("{}", v.SignedValue());
    case ValueKind::UInt8:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: return fmt::format("{}", v.UnsignedValue());
    case ValueKind::Char16: return engine::Utf16ToUtf8(std::u16string(1, v.AsChar16()));
    case ValueKind::Float32: return engine::FormatValue(engine::FormatArg(v.AsFloat32()), "");
    case ValueKind::Float64: return engine::FormatValue(engine::FormatArg(v.AsFloat64()), "");
    case ValueKind::String: return std::string(v.AsString());
    case ValueKind::Timestamp: return v.AsTimestamp().ToDateTime().ToString();
    default: ThrowCast(v, "string");
  }
}

}  // namespace detail

}  // namespace com::tdnn::common
