// The scripts' hook for an external behaviour-tree debugging tool.
#pragma once

namespace Lumora::GameFramework {

class BTreeDebugForLua {
 public:
  // Called by the scripts when a behaviour-tree node ticks (a configuration
  // path, the node's indexes and a parameter, whatever their Lua types); no effect.
  static void SetBTreeNodeOnTick() {}
};

}  // namespace Lumora::GameFramework
