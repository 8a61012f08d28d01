#include "net/rpc/Value.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/StringFormat.h"
#include "engine/Utf.h"
#include "net/rpc/TextParse.h"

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

// ---- Value ----------------------------------------------------------------------------------

void Value::CopyFrom(const Value& other) {
  switch (other.m_kind) {
    case ValueKind::String: new (&m_u.s) std::string(other.m_u.s); break;
    case ValueKind::Bytes: new (&m_u.bytes) Bytes(other.m_u.bytes); break;
    case ValueKind::List: new (&m_u.list) ValueList(other.m_u.list); break;
    case ValueKind::Map: new (&m_u.map) ValueMap(other.m_u.map); break;
    default: std::memcpy(static_cast<void*>(&m_u), &other.m_u, sizeof(int64_t)); break;
  }
  m_kind = other.m_kind;
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);  // the source may live inside this value
    Destroy();
    MoveFrom(std::move(copy));
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    Value taken(std::move(other));
    Destroy();
    MoveFrom(std::move(taken));
  }
  return *this;
}

void Value::WrongKind(const char* wanted) const {
  throw ValueConversionError(ValueConversionError::Reason::InvalidCast,
                             fmt::format("Value of kind {} is not {}.", KindName(), wanted));
}

namespace {

uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

size_t TextHash(std::string_view s) {
  return static_cast<size_t>(
      Mix(std::hash<std::string_view>{}(s) ^ static_cast<uint64_t>(ValueKind::String)));
}

}  // namespace

size_t Value::KeyHash() const {
  uint64_t bits = 0;
  switch (m_kind) {
    case ValueKind::String: return TextHash(m_u.s);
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
    case ValueKind::Bytes: return a.m_u.bytes == b.m_u.bytes;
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
    case ValueKind::String: return fmt::format("\"{}\"", m_u.s);
    case ValueKind::Bytes: {
      std::string out = "bytes[";
      for (size_t i = 0; i < m_u.bytes.size(); ++i) {
        fmt::format_to(std::back_inserter(out), "{}{:02x}", i ? " " : "", m_u.bytes[i]);
      }
      return out + "]";
    }
    case ValueKind::Timestamp: return fmt::format("timestamp({})", m_u.t.ticks);
    case ValueKind::List: {
      std::string out = "[";
      for (size_t i = 0; i < m_u.list.size(); ++i) {
        if (i) out += ", ";
        out += m_u.list[i].DebugString();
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

// ---- ValueMap -------------------------------------------------------------------------------

namespace {
constexpr size_t kLinearLimit = 16;
constexpr size_t kNotFound = static_cast<size_t>(-1);
}  // namespace

ValueMap::ValueMap() = default;
ValueMap::ValueMap(std::initializer_list<std::pair<Value, Value>> entries) {
  Reserve(entries.size());
  for (const auto& [k, v] : entries) Add(k, v);
}
ValueMap::ValueMap(const ValueMap& other)
    : m_entries(other.m_entries),
      m_slots(other.m_slots ? std::make_unique<std::vector<uint32_t>>(*other.m_slots) : nullptr) {}
ValueMap::ValueMap(ValueMap&&) noexcept = default;
ValueMap& ValueMap::operator=(const ValueMap& other) {
  if (this != &other) {
    ValueMap copy(other);
    *this = std::move(copy);
  }
  return *this;
}
ValueMap& ValueMap::operator=(ValueMap&&) noexcept = default;
ValueMap::~ValueMap() = default;

ValueMap::const_iterator ValueMap::begin() const { return m_entries.begin(); }
ValueMap::const_iterator ValueMap::end() const { return m_entries.end(); }

void ValueMap::Reserve(size_t count) { m_entries.reserve(count); }

namespace {

// The hot comparison of text keys: lengths and first bytes rule out most keys before memcmp.
inline bool TextKeyEquals(const Value& k, std::string_view key) {
  if (!k.IsString()) return false;
  const std::string& s = k.AsString();
  return s.size() == key.size() &&
         (key.empty() || (s[0] == key[0] && std::memcmp(s.data(), key.data(), key.size()) == 0));
}

}  // namespace

size_t ValueMap::FindIndex(const Value& key) const {
  if (key.ComparesByIdentity()) return kNotFound;
  if (key.IsString()) return FindTextIndex(key.AsString());
  if (!m_slots) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].key.SameKey(key)) return i;
    }
    return kNotFound;
  }
  const auto& slots = *m_slots;
  const size_t mask = slots.size() - 1;
  for (size_t s = key.KeyHash() & mask;; s = (s + 1) & mask) {
    if (slots[s] == 0) return kNotFound;
    if (m_entries[slots[s] - 1].key.SameKey(key)) return slots[s] - 1;
  }
}

size_t ValueMap::FindTextIndex(std::string_view key) const {
  if (!m_slots) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      if (TextKeyEquals(m_entries[i].key, key)) return i;
    }
    return kNotFound;
  }
  const auto& slots = *m_slots;
  const size_t mask = slots.size() - 1;
  for (size_t s = TextHash(key) & mask;; s = (s + 1) & mask) {
    if (slots[s] == 0) return kNotFound;
    if (TextKeyEquals(m_entries[slots[s] - 1].key, key)) return slots[s] - 1;
  }
}

const Value* ValueMap::FindKey(const Value& key) const {
  const size_t i = FindIndex(key);
  return i == kNotFound ? nullptr : &m_entries[i].value;
}
const Value* ValueMap::Find(std::string_view textKey) const {
  const size_t i = FindTextIndex(textKey);
  return i == kNotFound ? nullptr : &m_entries[i].value;
}
Value* ValueMap::FindKey(const Value& key) {
  return const_cast<Value*>(std::as_const(*this).FindKey(key));
}
Value* ValueMap::Find(std::string_view textKey) {
  return const_cast<Value*>(std::as_const(*this).Find(textKey));
}

const Value& ValueMap::At(std::string_view textKey) const {
  if (const Value* v = Find(textKey)) return *v;
  throw KeyNotFoundException(fmt::format("The key \"{}\" is not in the map.", textKey));
}

void ValueMap::CheckNewKey(const Value& key) const {
  if (key.IsNull()) throw std::invalid_argument("A map key cannot be null.");
  if (FindIndex(key) != kNotFound) {
    throw std::invalid_argument(
        fmt::format("The map already holds the key {}.", key.DebugString()));
  }
}

void ValueMap::Rehash(size_t slotCount) {
  auto slots = std::make_unique<std::vector<uint32_t>>(slotCount, 0u);
  const size_t mask = slotCount - 1;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Value& k = m_entries[i].key;
    if (k.ComparesByIdentity()) continue;
    size_t s = k.KeyHash() & mask;
    while ((*slots)[s] != 0) s = (s + 1) & mask;
    (*slots)[s] = static_cast<uint32_t>(i + 1);
  }
  m_slots = std::move(slots);
}

void ValueMap::IndexLast() {
  const size_t n = m_entries.size();
  if (!m_slots) {
    if (n <= kLinearLimit) return;
    Rehash(std::bit_ceil(std::max<size_t>(m_entries.capacity(), n) * 2));
    return;
  }
  if (n * 2 > m_slots->size()) {
    Rehash(m_slots->size() * 2);
    return;
  }
  const Value& k = m_entries.back().key;
  if (k.ComparesByIdentity()) return;
  auto& slots = *m_slots;
  const size_t mask = slots.size() - 1;
  size_t s = k.KeyHash() & mask;
  while (slots[s] != 0) s = (s + 1) & mask;
  slots[s] = static_cast<uint32_t>(n);
}

void ValueMap::Add(Value key, Value value) {
  CheckNewKey(key);
  m_entries.emplace_back(std::move(key), std::move(value));
  IndexLast();
}

Value& ValueMap::AddSlot(Value key) {
  // The common case of a small map with text keys, kept free of calls.
  if (!m_slots && m_entries.size() < kLinearLimit && key.IsString()) {
    const std::string& text = key.AsString();
    for (const Entry& e : m_entries) {
      if (TextKeyEquals(e.key, text)) CheckNewKey(key);  // throws
    }
    m_entries.emplace_back(std::move(key), Value());
    return m_entries.back().value;
  }
  CheckNewKey(key);
  m_entries.emplace_back(std::move(key), Value());
  IndexLast();
  return m_entries.back().value;
}

bool operator==(const ValueMap& a, const ValueMap& b) {
  if (a.m_entries.size() != b.m_entries.size()) return false;
  for (size_t i = 0; i < a.m_entries.size(); ++i) {
    if (!(a.m_entries[i].key == b.m_entries[i].key) ||
        !(a.m_entries[i].value == b.m_entries[i].value)) {
      return false;
    }
  }
  return true;
}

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
      const std::string& s = v.AsString();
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
    case ValueKind::String: return v.AsString();
    case ValueKind::Timestamp: return v.AsTimestamp().ToDateTime().ToString();
    default: ThrowCast(v, "string");
  }
}

}  // namespace detail

}  // namespace com::tdnn::common
