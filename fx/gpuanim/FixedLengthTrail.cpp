#include "fx/gpuanim/FixedLengthTrail.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void FixedLengthTrail::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("trailRenderer", trailRenderer);
  s.Field("maxLength", maxLength);
}

void FixedLengthTrail::LateUpdate() {
  engine::TrailRenderer* trail = trailRenderer.Get();
  if (!trail) return;
  positionCount = trail->positionCount();
  if (positionCount <= 1) return;
  trailLength = 0.0f;
  bool reached = false;
  Vector3 cut;
  for (int i = positionCount - 1; i >= 1; --i) {
    if (!reached) {
      trailLength += Vector3::Distance(trail->GetPosition(i), trail->GetPosition(i - 1));
      cut = trail->GetPosition(i - 1);
      reached = trailLength >= maxLength;
    } else {
      trail->SetPosition(i - 1, cut);
    }
  }
}

void TrailEffectClear::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("trailRenderer", trailRenderer);
}

void TrailEffectClear::Awake() {
  if (!trailRenderer.Get()) trailRenderer = gameObject()->GetComponent<engine::TrailRenderer>();
}

void TrailEffectClear::OnDisable() {
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
}

}  // namespace Lumora::GameFramework
