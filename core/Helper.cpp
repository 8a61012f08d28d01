#include "core/Helper.h"

#include "engine/Time.h"

namespace Lumora::GameFramework {

bool Helper::IsTimeUp(float& lastTime, float stepTime) {
  const float now = engine::Time::RealtimeSinceStartup();
  if (now - lastTime < stepTime) return false;
  lastTime = now;
  return true;
}

}  // namespace Lumora::GameFramework
