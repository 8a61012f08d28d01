#include "assets/CacheObject.h"

#include "assets/ICacheObjectManager.h"
#include "core/Debuger.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

std::string CacheObject::ToString() const {
  if (m_name.empty()) return {};
  return engine::StringFormat("{0}:{1}", {m_name, m_reference});
}

void CacheObject::Init(ICacheObjectManager* manager, std::string name) {
  m_manager = manager;
  SetName(std::move(name));
  m_releaseTime = engine::Time::RealtimeSinceStartupAsDouble();
}

void CacheObject::Clear() {
  m_manager = nullptr;
  m_reference = 0;
  m_releaseTime = 0.0;
  m_name.clear();
  m_freeKey = 0;
}

bool CacheObject::IsTimeout(int cacheTime) const {
  if (m_releaseTime < 0.0) return true;
  return engine::Time::RealtimeSinceStartupAsDouble() - m_releaseTime > static_cast<double>(cacheTime);
}

void CacheObject::Increment() {
  if (m_reference == 0 && m_manager) m_manager->RemoveFromFreeList(this);
  ++m_reference;
}

void CacheObject::Decrement(bool immediate) {
  --m_reference;
  CheckCanUnload(immediate);
}

void CacheObject::CheckCanUnload(bool immediate) {
  if (m_reference == 0) {
    m_releaseTime = immediate ? -1.0 : engine::Time::RealtimeSinceStartupAsDouble();
    if (m_manager) m_manager->AddToFreeList(this);
  } else if (m_reference < 0) {
    Debuger::LogError("引用计数错误,{0}:{1}", {Name(), m_reference});
  }
}

}  // namespace Lumora::GameFramework
