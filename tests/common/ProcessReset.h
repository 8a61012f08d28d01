// Every process-wide state the client keeps, reset as a new process finds it
// once it has registered its layers (as the client does before its first
// scene): the one reset of the tests' fixtures (testing_support::CoreTest)
// and of the benchmarks. Call it while no engine runs.
#pragma once

#include "app/ClientLayers.h"
#include "core/ProcessState.h"

namespace testing_support {

inline void ResetClientProcess() {
  // Registered first, so that every reset is known; again after, for the
  // seams a reset cleared.
  Lumora::GameFramework::RegisterClientLayers();
  Lumora::GameFramework::ProcessState::Reset();
  Lumora::GameFramework::RegisterClientLayers();
}

}  // namespace testing_support
