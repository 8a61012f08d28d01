// The kinds of sound the sound module plays.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class SoundType : int32_t { Music = 0, Sound = 1, Stinger = 2, Voice = 3 };

}  // namespace Lumora::GameFramework
