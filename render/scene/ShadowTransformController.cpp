/*
 * Places and scales a shadow object each frame in LateUpdate, following the height of a target
 * that Awake defaults to the parent. Without a target it leaves the transform alone.
 */
#include "render/scene/ShadowTransformController.h"

#include <algorithm>

#include "engine/Serializer.h"

void ShadowTransformController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("keepPosY", keepPosY);
  s.Field("target", target);
  s.Field("isTargetLocal", isTargetLocal);
  s.Field("maxHeight", maxHeight);
}

// With maxHeight 5, height 2 gives 0.6, height 6 gives 0 and a negative height gives 1. maxHeight
// must not be 0, which LateUpdate ensures by returning first.
float ShadowTransformController::ScaleAt(float maxHeight, float height) {
  return std::clamp((maxHeight - height) / maxHeight, 0.0f, 1.0f);
}

void ShadowTransformController::Awake() {
  if (!target) target = transform()->Parent();
}

void ShadowTransformController::LateUpdate() {
  engine::Transform* t = target.Get();
  if (!t) return;
  engine::Transform* own = transform();
  const engine::Vector3 p = own->Position();
  own->SetPosition({p.x, keepPosY, p.z});
  if (maxHeight <= 0.0f) return;
  const float h = isTargetLocal ? t->LocalPosition().y : t->Position().y;
  const float s = ScaleAt(maxHeight, h);
  own->SetLocalScale({s, s, s});
}
