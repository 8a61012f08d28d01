#include "lua/LuaLayer.h"

#include "assets/CacheModule.h"
#include "core/ProcessState.h"
#include "lua/LuaEventMgr.h"

namespace Lumora::GameFramework {

void RegisterLuaLayer() {
  CacheModule::raiseLowMemoryEvent = [] { LuaEventMgr::Instance().CallFunc(LuaEventDefine::LOW_MEMORY); };
  ProcessState::AddReset("LuaEventMgr", [] { LuaEventMgr::DestroyInstance(); });
}

}  // namespace Lumora::GameFramework
