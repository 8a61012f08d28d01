#include "lua/AnimationCurveList.h"

#include <vector>

#include "engine/Serializer.h"
#include "lua/ValueHolderTransfer.h"

namespace Lumora::GameFramework {

void AnimationCurveList::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  TransferCurveArray(s, "curves", curves);
}

}  // namespace Lumora::GameFramework
