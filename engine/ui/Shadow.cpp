#include "engine/ui/Shadow.h"

#include <cstdint>
#include <vector>

#include "engine/Serializer.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

void Shadow::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("effectColor", m_effectColor);
  s.Field("effectDistance", m_effectDistance);
}

void Shadow::SetEffectColor(const Color& color) {
  if (m_effectColor == color) return;
  m_effectColor = color;
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
  if (m_effectDistance == distance) return;
  m_effectDistance = distance;
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  if (stream.empty()) return;
  const std::vector<Vector2> offsets = Offsets();
  std::vector<UIVertex> out;
  out.reserve(stream.size() * (offsets.size() + 1));
  const Color32 tint = m_effectColor;
  for (const Vector2& o : offsets) {
    for (UIVertex v : stream) {
      v.position.x += o.x;
      v.position.y += o.y;
      Color32 c = tint;
      c.a = static_cast<std::uint8_t>(c.a * v.color.a / 255);
      v.color = c;
      out.push_back(v);
    }
  }
  out.insert(out.end(), stream.begin(), stream.end());
  vh.Clear();
  vh.AddUIVertexTriangleStream(out);
}

std::vector<Vector2> Outline::Offsets() const {
  const Vector2 d = effectDistance();
  return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

}  // namespace engine
