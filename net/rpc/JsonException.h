// Failures of the JSON coder. Every one carries a message and, where another error caused
// it, that error as its inner cause.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "net/rpc/Value.h"

namespace com::tdnn::common {

class JsonException : public std::runtime_error {
 public:
  explicit JsonException(const std::string& message, std::exception_ptr inner = nullptr)
      : std::runtime_error(message), m_inner(std::move(inner)) {}
  const std::exception_ptr& InnerException() const { return m_inner; }

 private:
  std::exception_ptr m_inner;
};

// Malformed text.
class InvalidJsonException : public JsonException {
 public:
  using JsonException::JsonException;
};

// Well-formed text whose root is not an object.
class JsonTypeException : public JsonException {
 public:
  using JsonException::JsonException;
};

// A value the writer cannot write.
class UnsupportedTypeException : public JsonException {
 public:
  using JsonException::JsonException;
  // "TdJson unsupported type: " and the value's type name.
  static UnsupportedTypeException Create(const Value& value);
  // "TdJson unsupported object key type: " and the key's type name.
  static UnsupportedTypeException DictionaryKey(const Value& key);
};

}  // namespace com::tdnn::common
