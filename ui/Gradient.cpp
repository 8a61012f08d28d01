#include "ui/Gradient.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

void Gradient::Transfer(engine::Serializer& s) {
  engine::BaseMeshEffect::Transfer(s);
  int direct = static_cast<int>(Direct);
  s.Field("Direct", direct);
  if (s.IsReading() && (direct == 0 || direct == 1)) Direct = static_cast<GradientDirect>(direct);
  std::vector<engine::Color> stops(colors.begin(), colors.end());
  s.Field("colors", stops);
  if (s.IsReading()) colors.assign(stops.begin(), stops.end());
}

void Gradient::SetGradientColor(const engine::Color32& color1, const engine::Color32& color2) {
  if (colors.size() >= 2) {
    colors[0] = color1;
    colors[1] = color2;
  }
  if (engine::Graphic* g = graphic()) g->SetVerticesDirty();
}

engine::Color32 Gradient::ColorAt(float position) const {
  const int last = static_cast<int>(colors.size()) - 1;
  if (last < 1) return last == 0 ? colors[0] : engine::Color32(255, 255, 255, 255);
  const float stride = 1.0f / static_cast<float>(last);
  const float p = std::min(position, MaxPrecent);
  const int i = std::clamp(static_cast<int>(p / stride), 0, std::max(0, last - 1));
  const float t = engine::Mathf::Clamp01((p - static_cast<float>(i) * stride) / stride);
  const engine::Color32& a = colors[static_cast<size_t>(i)];
  const engine::Color32& b = colors[static_cast<size_t>(std::min(i + 1, last))];
  auto mix = [t](uint8_t x, uint8_t y) {
    // Rounded, so that the capped end still shows the last stop.
    return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return engine::Color32(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
}

void Gradient::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  if (colors.size() < 2) {
    engine::Debug::LogError("颜色数量必须大于等于2");
    return;
  }
  step = 1.0f / static_cast<float>(colors.size() - 1);
  std::vector<engine::UIVertex> verts;
  vh.GetUIVertexStream(verts);
  if (verts.empty()) return;
  const bool vertical = Direct == GradientDirect::Vertical;
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (const auto& v : verts) {
    const float c = vertical ? v.position.y : v.position.x;
    lo = std::min(lo, c);
    hi = std::max(hi, c);
  }
  const float span = hi - lo;
  for (auto& v : verts) {
    // A mesh with no extent along the direction takes the first colour.
    float p = 0.0f;
    if (span > 0.0f) p = vertical ? (hi - v.position.y) / span : (v.position.x - lo) / span;
    v.color = ColorAt(p);
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(verts);
}

}  // namespace Lumora::GameFramework
