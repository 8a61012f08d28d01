#include "engine/TrailRenderer.h"

#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace engine {

void TrailRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("emitting", m_emitting);
  s.Field("time", m_time);
}

void TrailRenderer::Clear() {
  m_points.clear();
  ++m_clearCount;
}

void TrailRenderer::LateUpdate() {
  if (!m_emitting) return;
  const Vector3 position = transform()->Position();
  if (m_points.empty() || !(m_points.back() == position)) m_points.push_back(position);
}

}  // namespace engine
