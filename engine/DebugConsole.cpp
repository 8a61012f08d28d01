#include "engine/DebugConsole.h"

#include "engine/Log.h"

namespace engine {
namespace {
bool g_started = false;
int g_shows = 0;
bool g_lastEntryCode = false;
}  // namespace

void DebugConsole::Start() {
  if (g_started) return;
  g_started = true;
  Debug::Log("debug console started");
}

bool DebugConsole::IsStarted() { return g_started; }

void DebugConsole::Show(bool requireEntryCode) {
  ++g_shows;
  g_lastEntryCode = requireEntryCode;
}

int DebugConsole::ShowCount() { return g_shows; }
bool DebugConsole::LastShowRequiredEntryCode() { return g_lastEntryCode; }

void DebugConsole::Reset() {
  g_started = false;
  g_shows = 0;
  g_lastEntryCode = false;
}

}  // namespace engine
