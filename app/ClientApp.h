// The client process: creates the engine on the chosen folders, loads the
// first scene, runs frames in real time and quits cleanly.
#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class Engine;
}  // namespace engine

namespace cobalt_app {

// Returns the process exit code.
int RunClient(const AppOptions& options);

// Set by SIGINT/SIGTERM; the loop quits at the end of the frame.
void RequestStop();

// Ends the client in the reverse order of its start: the engine (quit
// callbacks, every object, preferences, then its own teardown), then the RPC
// engine (its routine thread and worker pool), then the WebSocket
// connections (closed, their I/O thread joined), then the HTTP client (its
// transfer thread joined, libcurl released), then the worker pool (drained
// and joined), so that nothing is left to the static
// destructors after main. Without an engine only the others run; running
// them again does nothing.
void ShutdownClient(std::unique_ptr<engine::Engine> engine);

}  // namespace cobalt_app
