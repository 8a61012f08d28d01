// The storage roots: persistent (writable) and packaged (read-only) storage
// and the folders derived from them.
#pragma once

#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class PathHelper {
 public:
  // Folder names the scripts build paths with.
  static constexpr const char* DATA_PATH = "Data";
  static constexpr const char* UI_PATH = "ui";
  static constexpr const char* ART_PATH = "Art";
  static constexpr const char* VIDEO_PATH = "Art/video";

  // The engine's roots; fixed for the life of the engine.
  static std::string PersistentDataPath();
  static std::string StreamingAssetsPath();
  // The application's data folder (the one holding the packaged folder) + "/Data".
  static std::string DataFullPath();
  // PersistentDataPath + "/cache".
  static std::string CachePath();

  // Checks the engine's roots once at start. Packaged paths are recognised by
  // containing the packaged root as text, so the roots must not contain one
  // another (neither as text nor as folders). Logs one error and returns false
  // when they do; start-up must stop then.
  static bool Init();
  // Empty when the two roots can be told apart, otherwise what is wrong.
  static std::string ValidateRoots(std::string_view persistentRoot, std::string_view packagedRoot);

  // True when `path` contains the packaged root.
  static bool IsPackagedPath(std::string_view path);
  // `path` with every occurrence of the packaged root followed by "/" removed.
  static std::string ToPackagedRelative(std::string_view path);
};

}  // namespace Lumora::GameFramework
