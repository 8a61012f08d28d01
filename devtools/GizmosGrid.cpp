#include "devtools/GizmosGrid.h"

#include <cmath>

#include "engine/Gizmos.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void GizmosGrid::OnEnable() {
  if (m_drawer != 0) return;
  m_drawer = engine::Gizmos::AddDrawer([self = engine::Ref<GizmosGrid>(this)] {
    if (GizmosGrid* grid = self.Get()) grid->OnDrawGizmos();
  });
}

void GizmosGrid::OnDisable() {
  if (m_drawer != 0) engine::Gizmos::RemoveDrawer(m_drawer);
  m_drawer = 0;
}

void GizmosGrid::OnDrawGizmos() {
  if (precision < kMinPrecision) precision = kMinPrecision;
  if (width < 0.0f) return;
  const float h = width / 2.0f;
  engine::Gizmos::color = color;
  engine::Gizmos::matrix = transform()->LocalToWorldMatrix();
  // Stepped by a line count rather than by summing the spacing, so that
  // rounding does not drop or add the last line.
  const double ratio = static_cast<double>(width) / static_cast<double>(precision);
  const int steps = static_cast<int>(std::floor(ratio * (1.0 + 1e-6)));
  for (int i = 0; i <= steps; ++i) {
    const float x = -h + static_cast<float>(i) * precision;
    engine::Gizmos::DrawLine(engine::Vector3(x, 0.0f, -h), engine::Vector3(x, 0.0f, h));
  }
  for (int i = 0; i <= steps; ++i) {
    const float z = -h + static_cast<float>(i) * precision;
    engine::Gizmos::DrawLine(engine::Vector3(-h, 0.0f, z), engine::Vector3(h, 0.0f, z));
  }
}

}  // namespace Lumora::GameFramework
