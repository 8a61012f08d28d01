// The error sink of the RPC and chat libraries. The connections report their fixed English
// texts here, the worker pool the exceptions of failed tasks. Callers test that a recorder is
// set and skip the report otherwise. A recorder may be called from any thread (pool workers,
// the main thread), so implementations guard their own state.
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace com::tdnn::common {

class ErrorRecorder {
 public:
  virtual ~ErrorRecorder() = default;
  virtual void RecordError(const std::exception& e) = 0;
  virtual void RecordError(const std::string& message) = 0;
  virtual void RecordError(const std::string& message, const std::exception& e) = 0;
};

// How the whole chat stack writes an exception: its type name and message, and the Lua
// traceback on a line of its own when the exception came out of a script.
std::string ExceptionFullText(const std::exception& e);

// The exception in flight inside a catch (...), as an exception a recorder takes: itself when
// it is a std::exception, else a std::runtime_error saying it was of an unknown kind.
// Calls fn(const std::exception&).
template <typename Fn>
void WithCurrentException(Fn&& fn) {
  try {
    throw;
  } catch (const std::exception& e) {
    fn(e);
  } catch (...) {
    fn(std::runtime_error("unknown exception"));
  }
}

}  // namespace com::tdnn::common
