#include "core/PathHelper.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {
namespace fs = std::filesystem;

namespace {

// The folder as the file system resolves it (symbolic links, "." and ".."),
// as far as it exists.
fs::path Resolved(std::string_view folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(std::string(folder)), ec), ec);
  if (ec) p = fs::path(std::string(folder)).lexically_normal();
  return p;
}

bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o) {
    if (o->empty()) continue;  // the empty element of a trailing "/"
    if (i == inner.end() || *i != *o) return false;
    ++i;
  }
  return true;
}

}  // namespace

std::string PathHelper::PersistentDataPath() { return engine::Application::PersistentDataPath(); }

std::string PathHelper::StreamingAssetsPath() { return engine::Application::StreamingAssetsPath(); }

std::string PathHelper::DataFullPath() {
  std::string root = StreamingAssetsPath();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return fs::path(root).parent_path().string() + "/Data";
}

std::string PathHelper::CachePath() { return PersistentDataPath() + "/cache"; }

std::string PathHelper::ValidateRoots(std::string_view persistentRoot, std::string_view packagedRoot) {
  if (persistentRoot.empty()) return "PathHelper: the persistent storage folder is not set";
  if (packagedRoot.empty()) return "PathHelper: the packaged storage folder is not set";
  const bool textNested = persistentRoot.find(packagedRoot) != std::string_view::npos ||
                          packagedRoot.find(persistentRoot) != std::string_view::npos;
  const fs::path persistent = Resolved(persistentRoot);
  const fs::path packaged = Resolved(packagedRoot);
  const bool folderNested = IsSameOrInside(persistent, packaged) || IsSameOrInside(packaged, persistent);
  if (!textNested && !folderNested) return {};
  return fmt::format(
      "PathHelper: the persistent storage folder \"{}\" and the packaged storage folder \"{}\" must not lie one "
      "inside the other, nor one name contain the other: packaged files are recognised by the packaged folder's "
      "name in their path",
      persistentRoot, packagedRoot);
}

bool PathHelper::Init() {
  const std::string error = ValidateRoots(PersistentDataPath(), StreamingAssetsPath());
  if (error.empty()) return true;
  engine::Debug::LogError(error);
  return false;
}

bool PathHelper::IsPackagedPath(std::string_view path) {
  const std::string root = StreamingAssetsPath();
  return !root.empty() && path.find(root) != std::string_view::npos;
}

std::string PathHelper::ToPackagedRelative(std::string_view path) {
  if (StreamingAssetsPath().empty()) return std::string(path);
  const std::string prefix = StreamingAssetsPath() + "/";
  std::string out;
  out.reserve(path.size());
  size_t start = 0;
  for (size_t at = path.find(prefix); at != std::string_view::npos; at = path.find(prefix, start)) {
    out.append(path.substr(start, at - start));
    start = at + prefix.size();
  }
  out.append(path.substr(start));
  return out;
}

}  // namespace Lumora::GameFramework
