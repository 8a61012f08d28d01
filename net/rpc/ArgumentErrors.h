// The argument failures of the RPC library, carrying the name of the parameter at fault;
// what() is the message alone.
#pragma once

#include <stdexcept>
#include <string>

namespace com::tdnn::common {

class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(const std::string& message, std::string paramName = {})
      : std::invalid_argument(message), m_paramName(std::move(paramName)) {}
  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

class ArgumentOutOfRangeException : public std::out_of_range {
 public:
  ArgumentOutOfRangeException(const std::string& message, std::string paramName)
      : std::out_of_range(message), m_paramName(std::move(paramName)) {}
  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

// Text that should hold a number and does not.
class FormatException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace com::tdnn::common
