// The JSON coder's facade: one call each way.
#pragma once

#include <string>
#include <string_view>

#include "net/rpc/JsonException.h"
#include "net/rpc/JsonParser.h"
#include "net/rpc/JsonStringify.h"
#include "net/rpc/Value.h"

namespace com::tdnn::common {

class Json {
 public:
  // The object the text holds. Throws InvalidJsonException or JsonTypeException.
  static ValueMap ParseObject(std::string_view json) {
    return JsonParser::Create(json).ParseObject();
  }
  // Compact ASCII JSON. Throws UnsupportedTypeException.
  static std::string ToString(const Value& value) { return JsonStringify().Stringify(value); }
};

}  // namespace com::tdnn::common
