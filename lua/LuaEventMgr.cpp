#include "lua/LuaEventMgr.h"

namespace Lumora::GameFramework {

void LuaEventMgr::RegisterFunc(LuaEventDefine eventid, std::shared_ptr<LuaFunction> func) {
  m_functions.try_emplace(eventid, std::move(func));
}

std::shared_ptr<LuaFunction> LuaEventMgr::GetFunc(LuaEventDefine eventid) const {
  auto it = m_functions.find(eventid);
  return it == m_functions.end() ? nullptr : it->second;
}

std::any LuaEventMgr::InvokeFunc(LuaEventDefine eventid) {
  auto f = GetFunc(eventid);
  return IsLive(f) ? f->Invoke() : std::any{};
}

}  // namespace Lumora::GameFramework
