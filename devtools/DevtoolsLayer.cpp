#include "devtools/DevtoolsLayer.h"

#include "core/ProcessState.h"
#include "devtools/BTreeHelper.h"
#include "devtools/DebugConsoleOptions.h"
#include "devtools/HfsmDebugger.h"
#include "devtools/LuaSnapshotHelper.h"
#include "engine/DebugConsole.h"

namespace Lumora::GameFramework {

void RegisterDevtoolsLayer() {
  ProcessState::AddReset("LuaSnapshotHelper", [] { LuaSnapshotHelper::Reset(); });
  ProcessState::AddReset("HfsmDebugger", [] { HFSM::HfsmDebugger::ResetInstance(); });
  ProcessState::AddReset("DebugConsoleOptions", [] { DebugConsoleOptions::ResetCurrent(); });
  ProcessState::AddReset("DebugConsole", [] { engine::DebugConsole::Reset(); });
  ProcessState::AddReset("BTreeHelper", [] {
    BTreeHelper::_UpdateBtreeList = nullptr;
    BTreeHelper::_UpdateBtreeData = nullptr;
  });
}

}  // namespace Lumora::GameFramework
