// The Vulkan / OpenGL ES choice for the next start. For now the launch only
// tells it when it starts and finishes.
#pragma once

namespace Lumora::GameFramework {

class VkSetHelper {
 public:
  static void OnLaunchStart();
  static void OnLaunchFinish(bool isRestart);
};

}  // namespace Lumora::GameFramework
