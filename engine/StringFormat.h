// .NET-style composite formatting ("{0}", "{1,-8}", "{2:F3}", "{0:x2}", "{1:yyyyMMdd_HHmmss}")
// and the invariant-culture ToString(format) of numbers, booleans, text and DateTime values.
//
// Index: FormatError, FormatArg (one argument), StringFormat / AppendFormat (composite),
// FormatValue (one value with one format string).
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/DateTime.h"

namespace engine {

// A malformed composite format or format string, where .NET throws FormatException.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

// One argument of a composite format. Integers keep their type's width and signedness (so
// "x" writes a negative value in two's complement of that width), float stays float (its
// shortest text and custom-format precision differ from double's).
// Text given as const char*, std::string_view or an lvalue std::string is referred to, not
// copied: keep a FormatArg within the expression that made it, as the formatting calls do.
// An rvalue std::string and the result of a ToString() member are owned.
class FormatArg {
 public:
  enum class Kind : uint8_t { Signed, Unsigned, Float, Double, Bool, Text, DateTime };

  FormatArg(signed char v) : FormatArg(static_cast<int64_t>(v), sizeof(v)) {}
  FormatArg(short v) : FormatArg(static_cast<int64_t>(v), sizeof(v)) {}
  FormatArg(int v) : FormatArg(static_cast<int64_t>(v), sizeof(v)) {}
  FormatArg(long v) : FormatArg(static_cast<int64_t>(v), sizeof(v)) {}
  FormatArg(long long v) : FormatArg(static_cast<int64_t>(v), sizeof(v)) {}
  FormatArg(unsigned char v) : FormatArg(static_cast<uint64_t>(v), sizeof(v)) {}
  FormatArg(unsigned short v) : FormatArg(static_cast<uint64_t>(v), sizeof(v)) {}
  FormatArg(unsigned int v) : FormatArg(static_cast<uint64_t>(v), sizeof(v)) {}
  FormatArg(unsigned long v) : FormatArg(static_cast<uint64_t>(v), sizeof(v)) {}
  FormatArg(unsigned long long v) : FormatArg(static_cast<uint64_t>(v), sizeof(v)) {}
  FormatArg(float v) : m_kind(Kind::Float) { m_num.f = v; }
  FormatArg(double v) : m_kind(Kind::Double) { m_num.d = v; }
  FormatArg(long double v) : FormatArg(static_cast<double>(v)) {}
  FormatArg(bool v) : m_kind(Kind::Bool) { m_num.b = v; }
  // Characters format as themselves, as a .NET char does.
  FormatArg(char c) : m_kind(Kind::Text), m_ownsText(true), m_owned(1, c) {}
  FormatArg(char16_t c) : FormatArg(static_cast<char32_t>(c)) {}
  FormatArg(char32_t c);
  // A null pointer formats as empty text, as a null argument does.
  FormatArg(const char* s) : m_kind(Kind::Text), m_text(s ? std::string_view(s) : std::string_view()) {}
  FormatArg(std::nullptr_t) : m_kind(Kind::Text) {}
  FormatArg(std::string_view s) : m_kind(Kind::Text), m_text(s) {}
  FormatArg(const std::string& s) : m_kind(Kind::Text), m_text(s) {}
  FormatArg(std::string&& s) : m_kind(Kind::Text), m_ownsText(true), m_owned(std::move(s)) {}
  FormatArg(const DateTime& t) : m_kind(Kind::DateTime), m_date(t) {}
  template <typename T>
    requires HasToString<T>
  FormatArg(const T& value) : m_kind(Kind::Text), m_ownsText(true), m_owned(value.ToString()) {}
  // Other pointers would silently turn into bool.
  template <typename T>
  FormatArg(const T*) = delete;

  Kind GetKind() const { return m_kind; }
  bool IsInteger() const { return m_kind == Kind::Signed || m_kind == Kind::Unsigned; }
  int64_t SignedValue() const { return m_num.i; }
  uint64_t UnsignedValue() const { return m_num.u; }
  // Width in bytes of the integer type the value came from.
  int IntegerBytes() const { return m_bytes; }
  double DoubleValue() const { return m_num.d; }
  float FloatValue() const { return m_num.f; }
  bool BoolValue() const { return m_num.b; }
  std::string_view Text() const { return m_ownsText ? std::string_view(m_owned) : m_text; }
  const DateTime& DateValue() const { return m_date; }

 private:
  FormatArg(int64_t v, size_t bytes) : m_kind(Kind::Signed), m_bytes(static_cast<uint8_t>(bytes)) {
    m_num.i = v;
  }
  FormatArg(uint64_t v, size_t bytes)
      : m_kind(Kind::Unsigned), m_bytes(static_cast<uint8_t>(bytes)) {
    m_num.u = v;
  }

  Kind m_kind;
  uint8_t m_bytes = 0;
  bool m_ownsText = false;
  union {
    int64_t i;
    uint64_t u;
    double d;
    float f;
    bool b;
  } m_num{};
  DateTime m_date{};
  std::string_view m_text;
  std::string m_owned;
};

// "{index[,alignment][:formatString]}" with "{{" and "}}" escapes. Alignment pads with spaces
// to that many UTF-16 units, negative values left-aligning. A malformed format (unclosed or
// unmatched brace, missing index, index out of range) throws FormatError, as does a format
// string the argument's type does not accept.
std::string StringFormat(std::string_view format, std::initializer_list<FormatArg> args);
std::string StringFormat(std::string_view format, std::span<const FormatArg> args);
template <typename... Args>
  requires(std::is_constructible_v<FormatArg, const Args&> && ...)
std::string StringFormat(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return StringFormat(format, std::span<const FormatArg>(list.data(), list.size()));
}

// Append form, for pooled builders: appends to out. On FormatError, out may hold a partial
// result.
void AppendFormat(std::string& out, std::string_view format, std::initializer_list<FormatArg> args);
void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

// What value.ToString(formatString) gives in the invariant culture. Integers and floating
// values take the standard formats D X F N E G P R (C is not supported) and custom numeric
// formats; DateTime takes date-time patterns; text and bool ignore the format string.
// An empty format string is the plain ToString().
std::string FormatValue(const FormatArg& value, std::string_view formatString);

}  // namespace engine
