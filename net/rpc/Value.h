// The dynamically typed values of the RPC stack: what the MessagePack and JSON coders read and
// write and what RPC messages carry as parameters. Every value keeps its kind, integer width
// and signedness included, because lookups and conversions see it.
//
// Index: ValueKind, Bytes, Timestamp, ValueConversionError, KeyNotFoundException, ValueMap,
// Value, ConvertTo<T> (the general conversion between primitive kinds).
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DateTime.h"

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

// Map from value to value. Entries keep the order they were added in. Keys compare by kind
// and value: text by content, numbers only within their kind (Int8 5 and Int32 5 are two
// keys); byte arrays, lists and maps by identity, so such a key never equals another one.
class ValueMap {
 public:
  struct Entry;
  using const_iterator = std::vector<Entry>::const_iterator;

  ValueMap();
  ValueMap(std::initializer_list<std::pair<Value, Value>> entries);
  ValueMap(const ValueMap&);
  ValueMap(ValueMap&&) noexcept;
  ValueMap& operator=(const ValueMap&);
  ValueMap& operator=(ValueMap&&) noexcept;
  ~ValueMap();

  size_t Size() const;
  bool Empty() const;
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

  const_iterator begin() const;
  const_iterator end() const;

  // Same entries in the same order, compared as values (not as keys).
  friend bool operator==(const ValueMap& a, const ValueMap& b);

 private:
  size_t FindIndex(const Value& key) const;
  size_t FindTextIndex(std::string_view key) const;
  void CheckNewKey(const Value& key) const;
  void IndexLast();
  void Rehash(size_t slotCount);

  std::vector<Entry> m_entries;
  // Open-addressing index (entry index + 1, 0 for a free slot), built once the map outgrows a
  // linear scan. Keys compared by identity are not indexed.
  std::unique_ptr<std::vector<uint32_t>> m_slots;
};

using ValueList = std::vector<Value>;

class Value {
 public:
  Value() noexcept : m_kind(ValueKind::Null) { m_u.i = 0; }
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
  Value(std::string_view v) : m_kind(ValueKind::String) { new (&m_u.s) std::string(v); }
  Value(const std::string& v) : m_kind(ValueKind::String) { new (&m_u.s) std::string(v); }
  Value(std::string&& v) noexcept : m_kind(ValueKind::String) {
    new (&m_u.s) std::string(std::move(v));
  }
  Value(Bytes v) noexcept : m_kind(ValueKind::Bytes) { new (&m_u.bytes) Bytes(std::move(v)); }
  Value(Timestamp v) noexcept : m_kind(ValueKind::Timestamp) { m_u.t = v; }
  Value(ValueList v) noexcept : m_kind(ValueKind::List) { new (&m_u.list) ValueList(std::move(v)); }
  Value(ValueMap v) noexcept : m_kind(ValueKind::Map) { new (&m_u.map) ValueMap(std::move(v)); }
  // A plain char says nothing about being a number or text.
  Value(char) = delete;
  template <typename T>
  Value(const T*) = delete;

  Value(const Value& other) : m_kind(ValueKind::Null) { CopyFrom(other); }
  Value(Value&& other) noexcept : m_kind(ValueKind::Null) { MoveFrom(std::move(other)); }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() { Destroy(); }

  // Replaces this value with one constructed from the arguments, in place.
  template <typename... Args>
  Value& Emplace(Args&&... args) {
    Destroy();
    new (this) Value(std::forward<Args>(args)...);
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
  // unsigned integers of every width read through SignedValue and UnsignedValue.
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
  const std::string& AsString() const {
    Check(ValueKind::String);
    return m_u.s;
  }
  const Bytes& AsBytes() const {
    Check(ValueKind::Bytes);
    return m_u.bytes;
  }
  Timestamp AsTimestamp() const {
    Check(ValueKind::Timestamp);
    return m_u.t;
  }
  const ValueList& AsList() const {
    Check(ValueKind::List);
    return m_u.list;
  }
  ValueList& AsList() {
    Check(ValueKind::List);
    return m_u.list;
  }
  const ValueMap& AsMap() const {
    Check(ValueKind::Map);
    return m_u.map;
  }
  ValueMap& AsMap() {
    Check(ValueKind::Map);
    return m_u.map;
  }

  // Whether this value and another are the same map key (see ValueMap).
  inline bool SameKey(const Value& other) const;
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
  inline void Destroy() noexcept;
  void CopyFrom(const Value& other);
  inline void MoveFrom(Value&& other) noexcept;
  void Check(ValueKind kind) const {
    if (m_kind != kind) WrongKind(common::KindName(kind));
  }
  [[noreturn]] void WrongKind(const char* wanted) const;

  ValueKind m_kind;
  union Storage {
    Storage() noexcept {}
    ~Storage() {}
    bool b;
    int64_t i;
    uint64_t u;
    float f;
    double d;
    Timestamp t;
    std::string s;
    Bytes bytes;
    ValueList list;
    ValueMap map;
  } m_u;
};

struct ValueMap::Entry {
  template <typename K, typename V>
  Entry(K&& k, V&& v) : key(std::forward<K>(k)), value(std::forward<V>(v)) {}

  Value key;
  Value value;
};

inline size_t ValueMap::Size() const { return m_entries.size(); }
inline bool ValueMap::Empty() const { return m_entries.empty(); }

inline void Value::Destroy() noexcept {
  switch (m_kind) {
    case ValueKind::String: m_u.s.~basic_string(); break;
    case ValueKind::Bytes: m_u.bytes.~Bytes(); break;
    case ValueKind::List: m_u.list.~ValueList(); break;
    case ValueKind::Map: m_u.map.~ValueMap(); break;
    default: break;
  }
  m_kind = ValueKind::Null;
}

inline void Value::MoveFrom(Value&& other) noexcept {
  switch (other.m_kind) {
    case ValueKind::String: new (&m_u.s) std::string(std::move(other.m_u.s)); break;
    case ValueKind::Bytes: new (&m_u.bytes) Bytes(std::move(other.m_u.bytes)); break;
    case ValueKind::List: new (&m_u.list) ValueList(std::move(other.m_u.list)); break;
    case ValueKind::Map: new (&m_u.map) ValueMap(std::move(other.m_u.map)); break;
    default: m_u.u = other.m_u.u; break;  // every scalar fits in eight bytes
  }
  m_kind = other.m_kind;
}

inline bool Value::SameKey(const Value& other) const {
  if (m_kind != other.m_kind) return false;
  switch (m_kind) {
    case ValueKind::String: return m_u.s == other.m_u.s;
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
    return value.AsBytes();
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
