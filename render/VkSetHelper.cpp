#include "render/VkSetHelper.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void VkSetHelper::OnLaunchStart() { engine::Debug::Log("VkSetHelper.OnLaunchStart"); }

void VkSetHelper::OnLaunchFinish(bool isRestart) {
  engine::Debug::LogFormat("VkSetHelper.OnLaunchFinish({})", isRestart);
}

}  // namespace Lumora::GameFramework
