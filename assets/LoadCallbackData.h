// LoadCallbackData: a caller's load callback and its param, riding on a
// loader (or a download) until it completes; base of the bundle manager's
// request records. Records are pooled: SharedPool hands them out as shared
// pointers so that a record dropped with a cancelled loader is freed rather
// than lost, and one given back is reset and reused. Main thread.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "core/CallbackDefine.h"

namespace Lumora::GameFramework {

class LoadCallbackData {
 public:
  virtual ~LoadCallbackData() = default;
  virtual void Reset() {
    onLoaded = nullptr;
    param.reset();
  }
  // The pools' release action.
  static void Reset(LoadCallbackData& item) { item.Reset(); }

  CallbackDefine::LoadHandler onLoaded;
  std::any param;
};

// A pool of records handed out as shared pointers. Release resets the record
// (its Reset()) and keeps it for the next Get.
template <typename T>
class SharedPool {
 public:
  std::shared_ptr<T> Get() {
    if (m_free.empty()) return std::make_shared<T>();
    std::shared_ptr<T> item = std::move(m_free.back());
    m_free.pop_back();
    return item;
  }
  void Release(const std::shared_ptr<T>& item) {
    if (!item) return;
    item->Reset();
    m_free.push_back(item);
  }
  void Clear() { m_free.clear(); }
  size_t FreeCount() const { return m_free.size(); }

 private:
  std::vector<std::shared_ptr<T>> m_free;
};

}  // namespace Lumora::GameFramework
