// LuaModule: owner of the Lua state and the scripts. For now it takes part
// in the module life cycle; the scripts arrive with the Lua host.
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class LuaModule : public ModuleBase<LuaModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LuaModule")
 public:
  // Call the functions "CaptureSnapshot" / "CaptureLeaks" of the global
  // table "MeTools" when the Lua state has them; nothing otherwise.
  void CaptureSnapshot() {}
  void CaptureLeaks() {}
};

}  // namespace Lumora::GameFramework
