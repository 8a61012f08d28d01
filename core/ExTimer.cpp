#include "core/ExTimer.h"

#include <algorithm>

#include "core/StringBuilderPool.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

void CoTimerManager::Add(ICoTimer* node) {
  TimerNodeManager::Add(node);
  m_stepTime = std::min(m_stepTime, node->CoTime());
}

void CoTimerManager::DoUpdate() {
  const float total = m_deltaTime + engine::Time::DeltaTime();
  // A pass runs only once the shortest live period has accumulated.
  if (total < m_stepTime) {
    m_deltaTime = total;
    return;
  }
  m_deltaTime = 0.0f;
  m_stepTime = kNoStep;
  UpdateNodes(total);
}

void CoTimerManager::UpdateNode(ICoTimer* node, float dt) {
  const float period = node->CoTime();
  m_stepTime = std::min(m_stepTime, period);
  node->CoRecord += dt;
  if (node->CoRecord >= period) {
    node->CoRecord -= period;
    node->OnCoTimer(dt);
  }
}

void FrameTimerManager::UpdateNode(IFrameTimer* node, float) {
  node->FrameRecord += 1;
  if (node->FrameRecord >= node->FrameCount()) {
    node->FrameRecord = 0;
    node->OnFrameTimer();
  }
}

void ExTimer::Add(ICoTimer* target) {
  if (ms_isDestroy) return;
  if (ExTimer* t = Instance()) t->AddTimer(target);
}

void ExTimer::Remove(ICoTimer* target, bool immediate) {
  if (ms_isDestroy) return;
  if (ExTimer* t = Instance()) t->RemoveTimer(target, immediate);
}

void ExTimer::Add(IFrameTimer* target) {
  if (ms_isDestroy) return;
  if (ExTimer* t = Instance()) t->AddTimer(target);
}

void ExTimer::Remove(IFrameTimer* target, bool immediate) {
  if (ms_isDestroy) return;
  if (ExTimer* t = Instance()) t->RemoveTimer(target, immediate);
}

void ExTimer::Clear() {
  if (ms_isDestroy) return;
  if (ExTimer* t = Instance()) t->ClearTimers();
}

void ExTimer::ClearTimers() {
  m_coTimerMgr.Clear();
  m_frameTimerMgr.Clear();
  m_frameLateTimerMgr.Clear();
}

std::string ExTimer::Dump() {
  std::string* sb = StringBuilderPool::Get();
  m_coTimerMgr.Dump(*sb);
  m_frameTimerMgr.Dump(*sb);
  m_frameLateTimerMgr.Dump(*sb);
  return StringExtension::Return(sb);
}

void ExTimer::Update() {
  const engine::Ref<ExTimer> self(this);
  m_frameTimerMgr.Update();
  if (self) m_coTimerMgr.Update();  // a frame timer's callback may destroy the timers
}

void ExTimer::LateUpdate() { m_frameLateTimerMgr.Update(); }

void ExTimer::OnDestroy() {
  // The lists refer to nodes they don't own; teardown leaves them be.
  ms_isDestroy = true;
}

}  // namespace Lumora::GameFramework
