#include "devtools/DevtoolsLayer.h"

#include "core/ProcessState.h"
#include "devtools/LuaSnapshotHelper.h"

namespace Lumora::GameFramework {

void RegisterDevtoolsLayer() { ProcessState::AddReset("LuaSnapshotHelper", [] { LuaSnapshotHelper::Reset(); }); }

}  // namespace Lumora::GameFramework
