#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Application.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Names are relative paths inside the folder; anything that could leave it is refused.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (fs::path(std::string(name)).has_root_path()) return false;
  // Backslashes are plain characters on Linux, but a name written with them means a separator.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace

std::string Resources::Root() {
  const std::string& packaged = Application::StreamingAssetsPath();
  if (packaged.empty()) return {};
  return (fs::path(packaged) / "Resources").string();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (!IsSafeName(name)) return std::nullopt;
  const std::string root = Root();
  if (root.empty()) return std::nullopt;
  const fs::path base = fs::path(root) / std::string(name);
  for (const char* extension : {".json", ".txt", ".bytes", ""}) {
    fs::path file = base;
    file += extension;
    if (auto text = ReadFile(file)) return text;
  }
  return std::nullopt;
}

}  // namespace engine
