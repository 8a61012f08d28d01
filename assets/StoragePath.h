// The rule for relative paths that decide what gets deleted in persistent
// storage (folders a clean-up walks, lines of the corrupt list): the path
// must name something strictly below the root. Manifests and list files come
// from outside, and an empty sub-path or a ".." would otherwise widen a
// clean-up to the whole storage or beyond it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "assets/AssetDataInfo.h"

namespace Lumora::GameFramework {

// Relative, without a ".." segment or a NUL ("\" read as "/"), and not the
// root itself ("", ".", "./", "a/..").
inline bool IsBelowStorageRoot(std::string_view relative) {
  if (!AssetDataInfo::CheckPathPart("path", relative).empty()) return false;
  std::string path(relative);
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
  return !normal.empty() && normal != "." && normal != "/";
}

}  // namespace Lumora::GameFramework
