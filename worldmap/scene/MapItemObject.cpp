#include "worldmap/scene/MapItemObject.h"

#include <cmath>
#include <limits>

#include "engine/Physics.h"
#include "engine/Ray.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void MapItemObject::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ID", ID);
  s.Field("FixInGround", FixInGround);
  s.Field("DecimalCount", DecimalCount);
}

engine::Vector3 MapItemObject::FixPosition(const engine::Vector3& pos) const {
  if (!FixInGround) return pos;
  const engine::Ray ray(engine::Vector3(pos.x, pos.y + 100.0f, pos.z), engine::Vector3(0.0f, -1.0f, 0.0f));
  engine::RaycastHit hit;
  const bool found =
      engine::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(), GroundRayMask());
  return engine::Vector3(pos.x, found ? hit.point.y : 0.0f, pos.z);
}

void MapItemObject::PutHere(const engine::Vector3& pos) {
  const double a = std::pow(10.0, DecimalCount);
  const auto floorTo = [a](float v) { return static_cast<float>(std::floor(static_cast<double>(v) * a) / a); };
  const engine::Vector3 v = FixPosition(engine::Vector3(floorTo(pos.x), pos.y, floorTo(pos.z)));
  const engine::Vector3 placed(v.x, floorTo(v.y), v.z);
  transform()->SetLocalPosition(placed);
  if (onPut) onPut(this, placed);
}

void MapItemObject::Update() {
  if (m_inDrag) transform()->SetPosition(FixPosition(transform()->Position()));
}

void MapItemObject::OnDestroy() {
  if (onDestroy) onDestroy(this);
}

}  // namespace Lumora::GameFramework
