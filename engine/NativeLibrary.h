// Where the project's own native libraries (the security library, the audio converter) are
// loaded from: they are built into <build>/lib and installed the same way, one folder up from
// the executables.
#pragma once

#include <string>

namespace engine {

// A name with a "/" as it is; else the executable's "../lib" folder when it holds the file;
// else the bare name, for the system's search path.
std::string NativeLibraryPath(const std::string& name);

}  // namespace engine
