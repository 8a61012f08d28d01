// The client process: creates the engine on the chosen folders, loads the
// first scene, runs frames in real time and quits cleanly.
#pragma once

#include "app/AppOptions.h"

namespace cobalt_app {

// Returns the process exit code.
int RunClient(const AppOptions& options);

// Set by SIGINT/SIGTERM; the loop quits at the end of the frame.
void RequestStop();

}  // namespace cobalt_app
