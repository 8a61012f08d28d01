// MD5 check of a file on a worker thread (a Loom work item), with the result
// handed back on the main thread: SUCCESS or ERROR, the computed MD5 (empty
// for a missing or unreadable file) as message, and the caller's data; a
// check whose hashing throws completes with EXCEPTION and what it said.
// Records are pooled; the pool is used on the main thread only.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CallbackDefine.h"
#include "core/Loom.h"
#include "core/MD5Helper.h"

namespace Lumora::GameFramework {

class FileChecker {
 public:
  class CustomParam : public LoomBase, public std::enable_shared_from_this<CustomParam> {
   public:
    std::string path;
    std::string code;  // expected MD5 on the way in, computed MD5 on the way out
    std::any data;
    bool success = false;
    CallbackDefine::CompletedHandler onCompleted;
  };

  // Main thread. The comparison is exact (case-sensitive).
  static void Check(const std::string& path, const std::string& code, CallbackDefine::CompletedHandler onCompleted,
                    std::any data = {});

  // Records waiting in the pool.
  static size_t PoolCount() { return s_pool.size(); }

  // What the worker runs on the file: MD5Helper::GetFileMd5. Tests replace it
  // (before any check runs) to make the check fail.
  static inline std::string (*hashFile)(std::string_view path) = &MD5Helper::GetFileMd5;
  // Process reset (main thread): once the workers are done, the hash back to
  // MD5Helper's and the pool emptied.
  static void Reset();

 private:
  static std::shared_ptr<CustomParam> Pop();
  static void Push(std::shared_ptr<CustomParam> param);
  // Main thread: tells the listener, then puts the record back into the pool.
  static void Deliver(const std::shared_ptr<CustomParam>& param, ErrorCode code, std::string msg);

  static inline std::vector<std::shared_ptr<CustomParam>> s_pool;
};

}  // namespace Lumora::GameFramework
