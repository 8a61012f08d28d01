// Registers every layer of the client with the process, from the ground up:
// each layer's process resets (core/ProcessState.h) and the seams through
// which a lower layer reaches an upper one (docs/architecture.md lists
// them). The entry component does this as it wakes; tests and benchmarks
// that build parts of the client without it do it themselves. Registering
// again changes nothing.
#pragma once

namespace Lumora::GameFramework {

void RegisterClientLayers();

}  // namespace Lumora::GameFramework
