#include "render/visibility/VisibleObject.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void VisibleObject::SetReason(InvisibleFlag flag, bool hidden) {
  const uint32_t before = m_reasons;
  m_reasons = hidden ? (m_reasons | flag) : (m_reasons & ~static_cast<uint32_t>(flag));
  if (before == m_reasons) return;
  if (engine::GameObject* go = gameObject()) go->SetActive(m_reasons == 0);
}

}  // namespace Lumora::GameFramework
