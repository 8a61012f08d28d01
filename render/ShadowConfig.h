// Shadow settings of "config/ShadowConfig.asset". For now the launch's call
// that applies them.
#pragma once

namespace Lumora::GameFramework {

class ShadowConfig {
 public:
  static void ApplyRunTime();
};

}  // namespace Lumora::GameFramework
