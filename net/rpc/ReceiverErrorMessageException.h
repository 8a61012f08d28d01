// What the packet readers throw for a malformed header; the connections tell it apart from
// other failures and report its message alone.
#pragma once

#include <stdexcept>
#include <string>

namespace com::tdnn {

class ReceiverErrorMessageException : public std::runtime_error {
 public:
  explicit ReceiverErrorMessageException(const std::string& message)
      : std::runtime_error(message) {}
};

}  // namespace com::tdnn
