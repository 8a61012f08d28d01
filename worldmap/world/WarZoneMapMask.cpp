/*
 * Rescales a map's border lines whenever the zoom changes, taking the first line as the model for
 * the others.
 */
#include "worldmap/world/WarZoneMapMask.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void WarZoneMapMask::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Lines", Lines);
}

void WarZoneMapMask::UpdateZoom(float size) {
  // Without a first line there is no model, so no line changes.
  if (Lines.empty() || !Lines.front().Get()) return;
  const engine::Vector3 first = Lines.front()->LocalScale();
  // A size of 20 gives z = 4.
  m_scale = engine::Vector3(first.x, first.y, size * 0.2f);
  for (const auto& line : Lines) {
    if (engine::Transform* t = line.Get()) t->SetLocalScale(m_scale);
  }
}

}  // namespace Lumora::GameFramework
