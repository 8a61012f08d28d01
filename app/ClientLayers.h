// The composition root: registers every layer of the client with the
// process, from the ground up (layers.txt): each layer's process resets
// (core/ProcessState.h) and the seams through which a lower layer reaches
// an upper one (docs/architecture.md lists them). The client calls it as it
// starts, before its first scene; the test and benchmark mains call it
// before their first case, and the tests' process reset calls it again
// after resetting. Registering again changes nothing.
#pragma once

namespace Lumora::GameFramework {

void RegisterClientLayers();

}  // namespace Lumora::GameFramework
