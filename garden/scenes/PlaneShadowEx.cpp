/*
 * Refreshes the renderer's bounds on enable and in LateUpdate, with m_pos recording where the last
 * refresh took place.
 */
#include "garden/scenes/PlaneShadowEx.h"

#include "engine/Bounds.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void PlaneShadowEx::Transfer(engine::Serializer& s) {
  s.Field("m_scale", m_scale);
  s.Field("m_renderer", m_renderer);
}

void PlaneShadowEx::OnEnable() {
  if (!m_renderer.Get()) {
    m_renderer = gameObject()->GetComponent<engine::Renderer>();
    RefreshBound(true);
  } else {
    RefreshBound(false);
  }
}

void PlaneShadowEx::RefreshBound(bool isForce) {
  const engine::Vector3 pos = transform()->Position();
  if (!isForce && (pos - m_pos).SqrMagnitude() < 1e-10f) return;
  m_pos = pos;
  engine::Renderer* renderer = m_renderer.Get();
  if (!renderer) return;
  // Must come before the read; otherwise the already scaled box would be scaled again.
  renderer->ResetBounds();
  const engine::Bounds box = renderer->bounds();
  // The constructor takes a full size, so extents of 1 with scale 1.5 give 3.
  renderer->SetBounds(engine::Bounds(box.center, box.extents * (2.0f * m_scale)));
}

}  // namespace Lumora::GameFramework
