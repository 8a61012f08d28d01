// RTMCallbackQueue: the chat library's main-thread action queue, one for the process, drained
// every frame by the component on the hidden "RTM_GAMEOBJECT" that the control centre makes.
// Actions may be posted from any thread; a drain runs those posted when it began, and actions
// posted while draining (by an action or another thread) run in the next.
// An action that throws is logged and ends this frame's drain; the rest run next frame.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace com::tdnn::rtm {

class RTMCallbackQueue final : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // Any thread.
  static void PostAction(Action action);
  static void Clear();
  static size_t Count();
  // Main thread: what one frame's drain does.
  static void Drain();

 protected:
  void Update() override { Drain(); }
};

}  // namespace com::tdnn::rtm
