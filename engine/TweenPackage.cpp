#include "engine/TweenPackage.h"

namespace engine {
namespace {
int g_killAllCalls = 0;
}

int TweenPackage::KillAll() {
  ++g_killAllCalls;
  return 0;
}

int TweenPackage::KillAllCount() { return g_killAllCalls; }

}  // namespace engine
