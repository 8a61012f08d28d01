/*
 * Each hide reason is one bit of m_flag, and every change to it ends in UpdateVisible.
 */
#include "render/quality/VisibleObject.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

// With flags at 18 (Controller and QualityLevel), clearing 2 leaves 16, so the object stays
// hidden.
void VisibleObject::SetVisible(uint8_t flag, bool visible) {
  if (visible) {
    m_flag &= ~static_cast<uint32_t>(flag);
  } else {
    m_flag |= flag;
  }
  UpdateVisible();
}

void VisibleObject::ResetVisible() {
  m_flag = 0;
  UpdateVisible();
}

void VisibleObject::UpdateVisible() {
  const bool visible = m_flag == 0;
  if (visible == m_visible) return;
  m_visible = visible;
  if (engine::GameObject* go = gameObject()) go->SetActive(visible);
}

}  // namespace Lumora::GameFramework
