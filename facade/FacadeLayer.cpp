#include "facade/FacadeLayer.h"

#include "core/ProcessState.h"
#include "facade/EngineExtension.h"
#include "facade/LuaBinder.h"
#include "lua/LuaModule.h"

namespace Lumora::GameFramework {

void RegisterFacadeLayer() {
  LuaModule::bindExports = &LuaBinder::Bind;
  ProcessState::AddReset("EngineExtension", [] { EngineExtension::ResetState(); });
}

}  // namespace Lumora::GameFramework
