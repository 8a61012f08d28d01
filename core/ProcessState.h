// The one reset point of the process-wide state: the singletons and static
// members that a fresh process starts without. Each layer registers the
// resets of its own state when it registers (its <Layer>Layer.cpp), lower
// layers first; Reset runs them in reverse order, so the state of an upper
// layer goes before the lower state it was built on. Tests and benchmarks
// that boot the client more than once reset through here. Main thread.
#pragma once

#include <functional>
#include <string_view>

namespace Lumora::GameFramework::ProcessState {

// Adds a reset under a name; a name already registered keeps its place and
// its first reset, so registering a layer twice changes nothing.
void AddReset(std::string_view name, std::function<void()> reset);

// Runs every registered reset, the last registered first; one added while
// this runs waits for the next Reset.
void Reset();

}  // namespace Lumora::GameFramework::ProcessState
