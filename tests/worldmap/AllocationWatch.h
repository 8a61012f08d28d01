// The largest single allocation of the test program while a watch runs, so
// that a read can be held to the size of its file.
#pragma once

#include <cstddef>

namespace map_testing {

void StartAllocationWatch();
// The largest allocation since the start.
size_t StopAllocationWatch();

}  // namespace map_testing
