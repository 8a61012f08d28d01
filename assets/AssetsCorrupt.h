// AssetsCorrupt: the list of stored files found damaged while loading
// ("corrupt_assets.txt" in persistent storage, one relative path per line).
// The bundle loader pushes a file whose MD5 or size does not match its
// entry; the next launch deletes the listed files. Lines are checked like
// manifest paths before anything is deleted, so a damaged or planted list
// cannot reach outside persistent storage. Errors are swallowed. Main thread.
#pragma once

#include <string>
#include <unordered_set>

namespace Lumora::GameFramework {

class AssetsCorrupt {
 public:
  // "{persistent root}/corrupt_assets.txt".
  static std::string ConfigPath();
  // A path already pushed in this process is ignored; otherwise it is
  // appended as one line to the list file (created when absent).
  static void Push(const std::string& path);
  // Forgets what was pushed in this process; with fix, deletes the listed
  // files (up to the first empty line; lines that are not a path below
  // persistent storage are skipped); then deletes the list file.
  static void Clear(bool fix);

 private:
  static std::unordered_set<std::string>& Pushed();
};

}  // namespace Lumora::GameFramework
