#include "core/TimerModule.h"

namespace Lumora::GameFramework {

void TimerModule::AddClock(TimerHandler func, float second, int count) {
  CreateTimer(TimerType::Clock, std::move(func), second, count);
}

void TimerModule::CreateTimer(TimerType timeType, TimerHandler func, float step, int count) {
  if (auto it = m_funcs.find(func); it != m_funcs.end()) {
    // A live handler restarts in place: same id, list position and type.
    TimerInfo& info = m_timers.at(it->second);
    info.step = step;
    info.elapse = 0.0f;
    info.count = count;
    info.execute = 0;
    return;
  }
  const int id = ++m_id;
  TimerInfo info;
  info.type = timeType;
  info.func = func;
  info.step = step;
  info.count = count;
  m_timers.emplace(id, std::move(info));
  m_funcs.emplace(std::move(func), id);
  (timeType == TimerType::Clock ? m_clocks : m_frames).push_back(id);
}

void TimerModule::Remove(const TimerHandler& func) {
  auto it = m_funcs.find(func);
  if (it == m_funcs.end()) return;
  m_timers.erase(it->second);
  m_funcs.erase(it);
}

void TimerModule::Update(float dt) {
  UpdateTimers(m_frames, dt);
  UpdateTimers(m_clocks, dt);
}

void TimerModule::UpdateInLaunch(float dt) { Update(dt); }

void TimerModule::UpdateTimers(std::vector<int>& list, float dt) {
  size_t index = 0;
  while (index < list.size()) {  // callbacks may append to the list
    const int id = list[index];
    auto it = m_timers.find(id);
    if (it == m_timers.end()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    TimerInfo& info = it->second;
    info.Update(dt);
    if (info.elapse < info.step) {
      ++index;
      continue;
    }
    info.elapse -= info.step;
    const TimerHandler func = info.func;  // the callback may reset or remove its own timer
    func();
    it = m_timers.find(id);
    if (it == m_timers.end()) {  // removed by its own callback; the next pass drops the id
      ++index;
      continue;
    }
    TimerInfo& after = it->second;
    if (after.count < 1) {
      ++index;
      continue;
    }
    if (++after.execute < after.count) {
      ++index;
      continue;
    }
    m_funcs.erase(after.func);
    m_timers.erase(it);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

}  // namespace Lumora::GameFramework
