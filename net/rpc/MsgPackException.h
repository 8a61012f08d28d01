// Failures of the MessagePack coder. Every one carries a message; some carry the underlying
// error as their inner cause.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace com::tdnn::common {
class Value;
}

namespace com::tdnn::msgpack {

class MsgPackException : public std::runtime_error {
 public:
  explicit MsgPackException(const std::string& message, std::exception_ptr inner = nullptr)
      : std::runtime_error(message), m_inner(std::move(inner)) {}
  // The error that caused this one, or null.
  const std::exception_ptr& InnerException() const { return m_inner; }

 private:
  std::exception_ptr m_inner;
};

// A value the packer cannot write, or an extension the unpacker does not understand.
class UnsupportedTypeException : public MsgPackException {
 public:
  using MsgPackException::MsgPackException;
  // "TDNN MsgPacker unsupported type: " and the value's type name.
  static UnsupportedTypeException Create(const common::Value& value);
};

// Malformed or truncated input.
class InvalidDataException : public MsgPackException {
 public:
  using MsgPackException::MsgPackException;
};

// Input used up while containers were still open ("Invalid msgPack binary: insufficient binary
// data."). The unpacker reads every container whole, so a truncated one fails as incomplete
// data instead; the type stays for callers that tell the failures apart.
class InsufficientException : public MsgPackException {
 public:
  using MsgPackException::MsgPackException;
};

}  // namespace com::tdnn::msgpack
