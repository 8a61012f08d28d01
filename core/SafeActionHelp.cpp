#include "core/SafeActionHelp.h"

namespace Lumora::GameFramework {

int32_t SafeActionHelp::m_incrementKey = 0;
std::unordered_map<int32_t, std::vector<std::any>> SafeActionHelp::m_dictKeyAction;

int32_t SafeActionHelp::AddFunction(std::vector<std::any> actionInfo) {
  ++m_incrementKey;
  m_dictKeyAction[m_incrementKey] = std::move(actionInfo);
  return m_incrementKey;
}

void SafeActionHelp::RemoveFunction(int32_t key) { m_dictKeyAction.erase(key); }

bool SafeActionHelp::FindFunctionObject(int32_t key, std::vector<std::any>*& data) {
  auto it = m_dictKeyAction.find(key);
  if (it == m_dictKeyAction.end()) {
    data = nullptr;
    return false;
  }
  data = &it->second;
  return true;
}

}  // namespace Lumora::GameFramework
