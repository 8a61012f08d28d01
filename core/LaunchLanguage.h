// The launch strings of the current language. For now the start-up's call
// that loads them.
#pragma once

namespace Lumora::GameFramework {

class LaunchLanguage {
 public:
  static void InitLanguage();
};

}  // namespace Lumora::GameFramework
