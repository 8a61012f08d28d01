// The options object of the debug console package (engine::DebugConsole):
// here only a list of timer nodes, which nothing fills.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ExTimer.h"

namespace Lumora::GameFramework {

class DebugConsoleOptions {
 public:
  // A timer node that never fires anything.
  class TimerNode : public ICoTimer {
   public:
    float CoTime() const override { return 0.0f; }
    void OnCoTimer(float /*dt*/) override {}
    std::string ToString() const override { return "DebugConsoleOptions.TimerNode"; }
  };

  // The current options, created on first use.
  static DebugConsoleOptions& Current();
  static void ResetCurrent();

  const std::vector<std::unique_ptr<TimerNode>>& TimerNodes() const { return m_timerNodes; }

 private:
  std::vector<std::unique_ptr<TimerNode>> m_timerNodes;
};

}  // namespace Lumora::GameFramework
