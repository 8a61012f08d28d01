#include "devtools/DebugConsoleOptions.h"

namespace Lumora::GameFramework {
namespace {
std::unique_ptr<DebugConsoleOptions> g_current;
}  // namespace

DebugConsoleOptions& DebugConsoleOptions::Current() {
  if (!g_current) g_current = std::make_unique<DebugConsoleOptions>();
  return *g_current;
}

void DebugConsoleOptions::ResetCurrent() { g_current.reset(); }

}  // namespace Lumora::GameFramework
