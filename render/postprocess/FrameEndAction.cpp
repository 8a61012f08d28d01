/*
 * Holds at most one engine hook id, 0 meaning none: Schedule drops the earlier hook before adding
 * its own, and Cancel does nothing at 0.
 */
#include "render/postprocess/FrameEndAction.h"

#include "engine/Engine.h"

void FrameEndAction::Schedule(std::function<void()> action, std::string owner) {
  Cancel();
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  m_id = engine->AddFrameEndHook(
      [this, action = std::move(action)] {
        Cancel();
        action();
      },
      std::move(owner));
}

void FrameEndAction::Cancel() {
  if (m_id == 0) return;
  if (engine::Engine* engine = engine::Engine::Current()) engine->RemoveFrameEndHook(m_id);
  m_id = 0;
}
