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
  // Show calls so far and the last one's entry-code flag (diagnostics, tests).
  static int ShowCount();
  static bool LastShowRequiredEntryCode();
  // Not started, nothing shown (a process reset).
  static void Reset();
};

}  // namespace engine
