#include "assets/FileChecker.h"

namespace Lumora::GameFramework {

std::shared_ptr<FileChecker::CustomParam> FileChecker::Pop() {
  if (s_pool.empty()) return std::make_shared<CustomParam>();
  auto param = std::move(s_pool.back());
  s_pool.pop_back();
  return param;
}

void FileChecker::Reset() {
  Loom::WaitForWorkers();  // no worker may be hashing meanwhile
  hashFile = &MD5Helper::GetFileMd5;
  s_pool.clear();
}

void FileChecker::Push(std::shared_ptr<CustomParam> param) {
  param->path.clear();
  param->code.clear();
  param->data.reset();
  param->onCompleted = nullptr;
  param->success = false;
  s_pool.push_back(std::move(param));
}

void FileChecker::Check(const std::string& path, const std::string& code,
                        CallbackDefine::CompletedHandler onCompleted, std::any data) {
  auto param = Pop();
  param->path = path;
  param->code = code;
  param->data = std::move(data);
  param->onCompleted = std::move(onCompleted);
  param->success = false;
  Loom::RunAsync(
      param,
      [](LoomBase* base) {
        auto* p = static_cast<CustomParam*>(base);
        const std::string computed = hashFile(p->path);
        p->success = computed == p->code;
        p->code = computed;
        // From here on the record is the main thread's again.
        Loom::QueueOnMainThread(p->shared_from_this(), [](LoomBase* handed) {
          auto* checked = static_cast<CustomParam*>(handed);
          Deliver(checked->shared_from_this(), checked->success ? ErrorCode::SUCCESS : ErrorCode::ERROR,
                  checked->code);
        });
      },
      // A check that throws still completes, or its caller would wait for ever.
      [](LoomBase* failed, ErrorCode failure, const std::string& msg) {
        Deliver(static_cast<CustomParam*>(failed)->shared_from_this(), failure, msg);
      });
}

void FileChecker::Deliver(const std::shared_ptr<CustomParam>& param, ErrorCode code, std::string msg) {
  if (param->onCompleted) param->onCompleted(code, msg, param->data);
  Push(param);
}

}  // namespace Lumora::GameFramework
