// Every process-wide state the client keeps, reset as a new process finds it:
// the one reset of the tests' fixtures (testing_support::CoreTest) and of the
// benchmarks. Call it while no engine runs.
#pragma once

#include "boot/ClientLayers.h"
#include "core/ProcessState.h"

namespace testing_support {

inline void ResetClientProcess() {
  Lumora::GameFramework::RegisterClientLayers();
  Lumora::GameFramework::ProcessState::Reset();
}

}  // namespace testing_support
