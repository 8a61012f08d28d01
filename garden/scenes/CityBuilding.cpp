/*
 * Transfers the building's id and snaps its local position to the grid.
 */
#include "garden/scenes/CityBuilding.h"

#include <cmath>

#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void CityBuilding::Transfer(engine::Serializer& s) { s.Field("BID", m_bid); }

// 1.74 doubles to 3.48, truncates to 3 and gives 1.5; -1.74 gives -1.5.
float CityBuilding::SnapHalf(float v) { return std::trunc(v * 2.0f) * 0.5f; }

void CityBuilding::FixPosition() {
  engine::Transform* t = transform();
  if (!t) return;
  const engine::Vector3 p = t->LocalPosition();
  t->SetLocalPosition(engine::Vector3(SnapHalf(p.x), p.y, SnapHalf(p.z)));
}

}  // namespace Lumora::GameFramework
