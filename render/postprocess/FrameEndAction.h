// FrameEndAction: runs an action once at the end of the current frame, after
// the cameras have rendered (the engine's frame-end hooks), unless it is
// cancelled first. Without an engine nothing is scheduled.
#pragma once

#include <functional>
#include <string>

class FrameEndAction {
 public:
  FrameEndAction() = default;
  FrameEndAction(const FrameEndAction&) = delete;
  FrameEndAction& operator=(const FrameEndAction&) = delete;
  ~FrameEndAction() { Cancel(); }

  // Replaces a pending action.
  void Schedule(std::function<void()> action, std::string owner);
  void Cancel();
  bool Pending() const { return m_id != 0; }

 private:
  int m_id = 0;
};
