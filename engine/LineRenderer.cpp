#include "engine/LineRenderer.h"

#include <algorithm>

#include "engine/Serializer.h"

namespace engine {

void LineRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("positions", m_positions);
  s.Field("useWorldSpace", m_useWorldSpace);
  s.Field("startWidth", m_startWidth);
  s.Field("endWidth", m_endWidth);
  int alignment = static_cast<int>(m_alignment);
  s.Field("alignment", alignment);
  m_alignment = alignment == 1 ? LineAlignment::TransformZ : LineAlignment::View;
}

void LineRenderer::SetPositionCount(int count) {
  const size_t n = static_cast<size_t>(std::max(0, count));
  if (n == m_positions.size()) return;
  m_positions.resize(n, Vector3::Zero());
  ++m_countWrites;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::Zero();
  return m_positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) return;
  m_positions[static_cast<size_t>(index)] = position;
}

}  // namespace engine
