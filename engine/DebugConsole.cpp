#include "engine/DebugConsole.h"

#include "engine/Log.h"

namespace engine {
namespace {
bool g_started = false;
}

void DebugConsole::Start() {
  if (g_started) return;
  g_started = true;
  Debug::Log("debug console started");
}

bool DebugConsole::IsStarted() { return g_started; }

void DebugConsole::Show(bool) {}

}  // namespace engine
