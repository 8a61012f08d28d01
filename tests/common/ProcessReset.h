// Every process-wide state the client keeps, reset as a new process finds it:
// for tests and benchmarks that boot the whole client more than once.
#pragma once

#include "boot/ClientLayers.h"
#include "core/ProcessState.h"

namespace testing_support {

inline void ResetClientProcess() {
  Lumora::GameFramework::RegisterClientLayers();
  Lumora::GameFramework::ProcessState::Reset();
}

}  // namespace testing_support
