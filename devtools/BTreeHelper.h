// The scripts' calls that let an external behaviour-tree debugging tool
// refresh its tree list and data. Nothing in the client installs the
// callbacks; a tool may.
#pragma once

#include <functional>

namespace Lumora::GameFramework {

class BTreeHelper {
 public:
  using Callback = std::function<void()>;
  static inline Callback _UpdateBtreeList;
  static inline Callback _UpdateBtreeData;

  // Each invokes its callback when one is installed.
  static void UpdateBtreeList() {
    if (_UpdateBtreeList) _UpdateBtreeList();
  }
  static void UpdateBtreeData() {
    if (_UpdateBtreeData) _UpdateBtreeData();
  }
};

}  // namespace Lumora::GameFramework
