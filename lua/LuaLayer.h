// What the Lua host adds to the process when the client registers its
// layers: the reset of its event registry, and the scripts' low-memory
// event that the cache module raises.
#pragma once

namespace Lumora::GameFramework {

void RegisterLuaLayer();

}  // namespace Lumora::GameFramework
