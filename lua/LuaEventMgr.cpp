#include "lua/LuaEventMgr.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "luabind/Error.h"

namespace Lumora::GameFramework {

std::shared_ptr<LuaFunction>* LuaEventMgr::Slot(LuaEventDefine eventid, bool create) {
  const int id = static_cast<int>(eventid);
  if (id >= 0 && id < kTableSize) {
    const auto index = static_cast<size_t>(id);
    if (index >= m_table.size()) {
      if (!create) return nullptr;
      m_table.resize(index + 1);
    }
    return &m_table[index];
  }
  if (create) return &m_others[eventid];
  auto it = m_others.find(eventid);
  return it == m_others.end() ? nullptr : &it->second;
}

void LuaEventMgr::RegisterFunc(LuaEventDefine eventid, std::shared_ptr<LuaFunction> func) {
  // A released handler counts as none, so a new registration takes its place.
  std::shared_ptr<LuaFunction>* slot = Slot(eventid, true);
  if (IsLive(*slot)) return;
  Drop(*slot);
  *slot = std::move(func);
}

void LuaEventMgr::RemoveAllListeners() {
  for (auto& f : m_table) Drop(f);
  for (auto& [id, f] : m_others) Drop(f);
  m_table.clear();
  m_others.clear();
}

void LuaEventMgr::Drop(std::shared_ptr<LuaFunction>& slot) {
  if (m_running > 0 && slot) m_dropped.push_back(std::move(slot));
  slot = nullptr;
}

void LuaEventMgr::ReleaseDropped() {
  // Releasing may run code that raises events again: take the list first.
  std::vector<std::shared_ptr<LuaFunction>> dropped;
  dropped.swap(m_dropped);
}

LuaFunction* LuaEventMgr::FindOther(LuaEventDefine eventid) const {
  auto it = m_others.find(eventid);
  return it != m_others.end() && IsLive(it->second) ? it->second.get() : nullptr;
}

std::shared_ptr<LuaFunction> LuaEventMgr::GetFunc(LuaEventDefine eventid) const {
  auto* self = const_cast<LuaEventMgr*>(this);
  std::shared_ptr<LuaFunction>* slot = self->Slot(eventid, false);
  return slot ? *slot : nullptr;
}

std::any LuaEventMgr::InvokeFunc(LuaEventDefine eventid) {
  LuaFunction* f = Find(eventid);
  if (!f) return {};
  const Running running(*this);
  try {
    return f->Invoke();
  } catch (...) {
    LogFailure(eventid, std::current_exception());
  }
  return {};
}

void LuaEventMgr::LogFailure(LuaEventDefine eventid, std::exception_ptr error) {
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const cobalt::lua::LuaException& e) {
    text = e.Describe();
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "unknown exception";
  }
  engine::Debug::LogError(fmt::format("[LuaEventMgr] handler of event {} failed: {}", static_cast<int>(eventid), text));
}

}  // namespace Lumora::GameFramework
