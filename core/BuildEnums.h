// Build enumerations shared by configuration, launch and the scripts.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class ReleaseType : int32_t {
  NONE = 0,
  TEST = 1,     // development and test builds
  RELEASE = 2,  // store builds
  INNER = 3,    // a store build running as an internal pre-release package
};

enum class PlatformType : int32_t { iOS = 1, Android = 2, PC = 3, Editor = 4 };

// Which script bundles are loaded: plain Lua, or built for LuaJIT by pointer size.
enum class LuaArchType : int32_t { NONE = 0, BIT_32 = 1, BIT_64 = 2 };

const char* ReleaseTypeName(ReleaseType type);
const char* PlatformTypeName(PlatformType type);

}  // namespace Lumora::GameFramework
