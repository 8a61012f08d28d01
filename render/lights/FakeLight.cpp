/*
 * Holds the data of one fake light and keeps its listing in step with its enabled state. The list
 * stores plain pointers, so OnDisable has to take the light out.
 */
#include "render/lights/FakeLight.h"

#include "engine/DebugDraw.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "render/lights/FakeLightListManager.h"

namespace Lumora::FakeLight {

void FakeLight::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  int type = static_cast<int>(lightType);
  s.Field("lightType", type);
  // Other numbers leave the current type unchanged, so the enum never holds an undeclared value
  // from data.
  if (type == 0 || type == 1) lightType = static_cast<FakeLightType>(type);
  s.Field("color", color);
  s.Field("intensity", intensity);
  s.Field("range", range);
  s.Field("priority", priority);
}

engine::Bounds FakeLight::bounds() const {
  engine::Bounds b;
  b.center = transform()->Position();
  // Extents are half sizes: a range of 10 gives a box 20 wide.
  b.extents = engine::Vector3(range, range, range);
  return b;
}

void FakeLight::DrawGizmos() const { engine::DebugDraw::WireSphere(transform()->Position(), range, color.Linear()); }

void FakeLight::OnEnable() { FakeLightListManager::Instance().Register(this); }

void FakeLight::OnDisable() { FakeLightListManager::Instance().Unregister(this); }

}  // namespace Lumora::FakeLight
