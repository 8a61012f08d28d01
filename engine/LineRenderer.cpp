#include "engine/LineRenderer.h"

#include "engine/Serializer.h"

namespace engine {

void LineRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("startWidth", m_startWidth);
  s.Field("endWidth", m_endWidth);
  s.Field("useWorldSpace", m_useWorldSpace);
  int alignment = static_cast<int>(m_alignment);
  s.Field("alignment", alignment);
  m_alignment = alignment == 1 ? LineAlignment::TransformZ : LineAlignment::View;
}

}  // namespace engine
