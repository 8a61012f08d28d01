// The on-device debug console package. Started in every build but store
// builds; here it only notes that it runs.
#pragma once

namespace engine {

class DebugConsole {
 public:
  static void Start();
  static bool IsStarted();
  // Shows its panel (entry code required when asked).
  static void Show(bool requireEntryCode);
};

}  // namespace engine
