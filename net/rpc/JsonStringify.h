// The JSON writer: dynamically typed values as compact, pure-ASCII JSON. Object keys must be
// text; timestamps are written as "yyyy-MM-dd HH:mm:ss" in UTC; byte arrays as arrays of
// numbers; characters as their code numbers.
#pragma once

#include <string>
#include <string_view>

#include "net/rpc/JsonException.h"
#include "net/rpc/Value.h"

namespace com::tdnn::common {

class JsonStringEscaper {
 public:
  // Appends text escaped per UTF-16 unit, without quotes: backslash and quote escaped, \b \t
  // \n \f \r for those controls, 32 to 126 as themselves, every other unit as \u and four
  // lowercase hex digits (each half of a surrogate pair on its own).
  static void Escape(std::string& builder, std::string_view text);
};

// One instance serves one top-level call.
class JsonStringify {
 public:
  // Appends the value and returns the whole text so far. A map with a key that is not text
  // throws UnsupportedTypeException.
  const std::string& Stringify(const Value& value);

 private:
  void Write(const Value& value);

  std::string m_sb;
};

}  // namespace com::tdnn::common
