#include "assets/FileChecker.h"

#include "core/MD5Helper.h"

namespace Lumora::GameFramework {

std::shared_ptr<FileChecker::CustomParam> FileChecker::Pop() {
  if (s_pool.empty()) return std::make_shared<CustomParam>();
  auto param = std::move(s_pool.back());
  s_pool.pop_back();
  return param;
}

void FileChecker::Push(std::shared_ptr<CustomParam> param) {
  param->path.clear();
  param->code.clear();
  param->data.reset();
  param->onCompleted = nullptr;
  param->success = false;
  param->mAction = nullptr;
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
  Loom::RunAsync(param, [](LoomBase* base) {
    auto* p = static_cast<CustomParam*>(base);
    const std::string computed = MD5Helper::GetFileMd5(p->path);
    p->success = computed == p->code;
    p->code = computed;
    // Handed back in a carrier of its own: this record's action is still running.
    Loom::QueueOnMainThread(std::make_shared<LoomBase>(),
                            [param = p->shared_from_this()](LoomBase*) { Deliver(param); });
  });
}

void FileChecker::Deliver(const std::shared_ptr<CustomParam>& param) {
  if (param->onCompleted) {
    param->onCompleted(param->success ? ErrorCode::SUCCESS : ErrorCode::ERROR, param->code, param->data);
  }
  Push(param);
}

}  // namespace Lumora::GameFramework
