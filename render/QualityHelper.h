// The quality state. For now the launch's call that initialises it.
#pragma once

namespace Lumora::GameFramework {

class QualityHelper {
 public:
  static void InitQuality();
};

}  // namespace Lumora::GameFramework
