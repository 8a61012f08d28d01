// Names of the RPC library's own threads. The name is kept whole for the thread itself (logs,
// tests); the operating system gets its first 15 bytes, all a thread name holds there.
#pragma once

#include <string>

namespace com::tdnn::common {

inline constexpr size_t kOsThreadNameBytes = 15;

// Names the calling thread.
void SetCurrentThreadName(const std::string& name);
// The whole name given to the calling thread, empty when it has none.
const std::string& CurrentThreadName();

}  // namespace com::tdnn::common
