// The Lua binding layer's debugger switch: when it is on as the Lua module
// opens its native libraries, the module connects the Lua debugger.
#pragma once

namespace Lumora::GameFramework {

inline bool LuaDebuggerSwitch = false;

}  // namespace Lumora::GameFramework
