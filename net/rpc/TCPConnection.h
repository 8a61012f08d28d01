// The TCP transport's connection as the engine's routine thread sees it: closed once its
// connect deadline has passed, swept once a second for answers that are overdue. The rest of
// the transport (connecting, sending, reading) belongs to the connection itself.
#pragma once

#include <cstdint>

namespace com::tdnn {

class TCPConnection {
 public:
  virtual ~TCPConnection() = default;
  // The orderly close; it unregisters the connection from the engine.
  virtual void Close() = 0;
  // Fails every quest whose deadline is at or before currentSeconds with Timeout.
  virtual void CleanTimeoutedCallbacks(int64_t currentSeconds) = 0;
};

}  // namespace com::tdnn
