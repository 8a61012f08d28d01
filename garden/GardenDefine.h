// Garden names shared by the item manager and its trees: the tree's
// operations and clip states, and the template path of a tree's stage.
#pragma once

#include <cstdint>
#include <string>

namespace Lumora::GameFramework {

enum class GardenTreeOperation : int32_t {
  GardenTreeOperation_ChangeAnimation = 1,
  GardenTreeOperation_ChangeRes = 2,
  GardenTreeOperation_ChangeResByModel = 3,
};

enum class GardenTreeAnimatorClipStatus : int32_t {
  GardenTreeAnimatorClipStatus_Idl = 1,
  GardenTreeAnimatorClipStatus_Shake = 2,
  GardenTreeAnimatorClipStatus_Fall = 3,
};

class GardenDefine {
 public:
  // From a base path ".../treeABB.prefab": the model form ".../treeABB<s>.prefab"
  // (s = state, 1 for state 0) or the sprite form ".../treeABB<1|2>_sprite.prefab"
  // (1 for state 0). A base name without a digit and two more after "tree"
  // is logged and gives "".
  static std::string GetTreePathByState(int32_t state, const std::string& path, bool useModel);
};

}  // namespace Lumora::GameFramework
