// File helpers: reads of persistent and packaged storage, writes to
// persistent storage, folder listings and searches, development logs.
// Paths containing the packaged root go to the device bridge's packaged
// files (PathHelper tells them apart); every other path is the file system.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildEnums.h"

namespace Lumora::GameFramework {

enum class SearchOption : int32_t { TopDirectoryOnly = 0, AllDirectories = 1 };

class FileHelper {
 public:
  // name + "_64" for BIT_64, name + "_32" for BIT_32, name otherwise.
  static std::string ConvertArchName(LuaArchType arch, std::string_view name);

  // A name taken from an object (a scene object, a texture) made fit to be one file name in a
  // path: separators ("/", "\\") and control characters become "_", and a name of only dots
  // ("." or "..") is "_" per dot, so the file stays in the folder it is joined to. Other
  // characters, UTF-8 included, are kept.
  static std::string SafeFileName(std::string_view name);

  static bool IsFileExist(std::string_view fullPath);
  // A packaged path unchanged; any other as a file URL ("file:///abs/path",
  // percent-encoded) for the engine's local loads.
  static std::string GetFullPath(std::string_view path);
  // None when the file is missing or unreadable.
  static std::optional<std::vector<uint8_t>> ReadBytesFromFile(std::string_view path);
  // The whole file as UTF-8 (a byte-order mark is dropped), else defaultValue.
  static std::string ReadTextFromFile(std::string_view path, std::string_view defaultValue = {});

  // Creates the folder and its parents when missing.
  static void CreateDirectory(std::string_view path);
  // Creates the folder of a file path ("\" read as "/").
  static void CreateDirectoryFromFile(std::string_view path);

  // Creates the parent folder, then writes the file; logs the failure through
  // Debuger and returns false.
  static bool SaveBytesToFile(std::span<const uint8_t> bytes, std::string_view path);
  static void SaveTextToFile(std::string_view text, std::string_view path);
  // Into folder `path` (created) as `fileName`; a failure is logged as an error
  // on the engine log and not reported further.
  static void SaveBytesToFile(std::string_view path, std::string_view fileName, std::span<const uint8_t> bytes);
  static void SaveTextToFile(std::string_view path, std::string_view fileName, std::string_view content);
  // Deletes an existing file (a failure to delete throws
  // std::filesystem::filesystem_error), then writes the text; a failure while
  // writing is ignored.
  static void WriteFile(std::string_view filePath, std::string_view text);

  // Copies a packaged file into place through a temporary file that is renamed
  // on success, so a failed copy never leaves a partial target. False on
  // failure, with the target deleted.
  static bool CopyAssetsFileTo(std::string_view pathSrc, std::string_view pathDst);
  // Only when pathSrc exists: replaces pathDst with it (folder created). A
  // failure throws std::filesystem::filesystem_error.
  static void MoveFileTo(std::string_view pathSrc, std::string_view pathDst);
  // Failures are logged as errors on the engine log.
  static void DeleteFile(std::string_view path);
  static void DeleteDirectory(std::string_view path);
  // Length in bytes; 0 for a missing file or anything that is not a file.
  static int64_t GetFileSize(std::string_view path);

  // Files directly in `path` whose full path ends with `suffix` (ignoring
  // ASCII case; every file for an empty suffix), then those of each subfolder,
  // depth first. Appends to `files`; a missing folder adds nothing.
  static std::vector<std::string> GetAllChildFiles(std::string_view path, std::string_view suffix);
  static std::vector<std::string>& GetAllChildFiles(std::string_view path, std::string_view suffix,
                                                    std::vector<std::string>& files);

  // PersistentDataPath + "/Logs".
  static std::string LogPath();
  // Saves content as "<yyyyMMdd_HHmmss>[_[title]].txt" in LogPath.
  static void WriteLog(std::string_view title, std::string_view content);

  // Empty when the folder is missing. An empty pattern lists every file; a
  // pattern starting with "^" or ending with "$" is a regular expression over
  // the path relative to `path` (see SearchWithRegex); anything else is a
  // wildcard ("*", "?") over the file name.
  static std::vector<std::string> GetFiles(std::string_view path, std::string_view pattern, SearchOption option);
  // Keeps the paths whose text below pathRoot, with "/" separators and
  // lower-cased, contains a match of the lower-cased pattern. An invalid
  // expression is logged and keeps nothing.
  static std::vector<std::string> SearchWithRegex(std::string_view pathRoot, const std::vector<std::string>& paths,
                                                  std::string_view pattern);
};

}  // namespace Lumora::GameFramework
