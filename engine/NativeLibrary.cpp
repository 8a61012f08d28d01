/*
 * Locates a library from the /proc/self/exe link, so the result doesn't depend on the working
 * directory.
 */
#include "engine/NativeLibrary.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string NativeLibraryPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two parent steps: /a/bin/app goes to /a, then to /a/lib/name.
    const std::filesystem::path beside = exe.parent_path().parent_path() / "lib" / name;
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
  }
  return name;
}

}  // namespace engine
