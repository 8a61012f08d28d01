#include "devtools/HfsmDebugger.h"

#include <algorithm>

namespace HFSM {
namespace {
std::unique_ptr<HfsmDebugger> g_instance;
}  // namespace

HfsmDebugger& HfsmDebugger::Instance() {
  if (!g_instance) g_instance = std::make_unique<HfsmDebugger>();
  return *g_instance;
}

void HfsmDebugger::ResetInstance() { g_instance.reset(); }

uint64_t HfsmDebugger::Key(const engine::GameObject* obj) {
  const engine::ObjectId id = obj->Id();
  return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

void HfsmDebugger::AddDebugTarget(engine::GameObject* obj) {
  if (!obj || obj->IsDestroying()) return;
  if (!m_logMap.try_emplace(Key(obj)).second) return;
  m_listeners.emplace_back(obj);
}

void HfsmDebugger::RemoveDebugTarget(engine::GameObject* obj) {
  if (!obj) return;
  if (m_logMap.erase(Key(obj)) == 0) return;
  const engine::ObjectId id = obj->Id();
  std::erase_if(m_listeners, [&](const engine::Ref<engine::GameObject>& r) { return r.Id() == id; });
}

void HfsmDebugger::AddLog(std::string_view log, engine::GameObject* obj) {
  if (log.empty() || !obj) return;
  const auto it = m_logMap.find(Key(obj));
  if (it == m_logMap.end()) return;
  it->second.emplace_back(log);
}

const std::vector<std::string>* HfsmDebugger::LogsOf(const engine::GameObject* obj) const {
  if (!obj) return nullptr;
  const auto it = m_logMap.find(Key(obj));
  return it == m_logMap.end() ? nullptr : &it->second;
}

}  // namespace HFSM
