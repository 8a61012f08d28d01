#include "assets/AssetsCorrupt.h"

#include <filesystem>
#include <fstream>

#include "assets/StoragePath.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"

namespace Lumora::GameFramework {

std::unordered_set<std::string>& AssetsCorrupt::Pushed() {
  static std::unordered_set<std::string> pushed;
  return pushed;
}

// Formed on each use: the persistent root is fixed for an engine's life,
// but not across the engines of one process.
std::string AssetsCorrupt::ConfigPath() { return PathHelper::PersistentDataPath() + "/corrupt_assets.txt"; }

void AssetsCorrupt::Push(const std::string& path) {
  if (!Pushed().insert(path).second) return;
  try {
    std::ofstream out(ConfigPath(), std::ios::app | std::ios::binary);
    out << path << '\n';
  } catch (...) {
  }
}

void AssetsCorrupt::Clear(bool fix) {
  Pushed().clear();
  const std::string listPath = ConfigPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(listPath, ec)) return;
  if (fix) {
    try {
      std::ifstream in(listPath, std::ios::binary);
      const std::string root = PathHelper::PersistentDataPath();
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (!IsBelowStorageRoot(line)) continue;
        FileHelper::DeleteFile(root + "/" + line);
      }
    } catch (...) {
    }
  }
  std::filesystem::remove(listPath, ec);
}

}  // namespace Lumora::GameFramework
