#include "fx/sprite/BattleBeamController.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void BattleBeamController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("particles", particles);
  s.Field("shapeLength", shapeLength);
  s.Field("rendererLengthScale", rendererLengthScale);
}

void BattleBeamController::SetFromTo(const engine::Vector3& start, const engine::Vector3& end) {
  transform()->SetPosition(start);
  const engine::Vector3 d = end - start;
  const float length = d.Magnitude();
  // Equal points keep the rotation.
  if (length > std::numeric_limits<float>::epsilon()) transform()->SetForward(d / length);
  SetLength(length, length);
}

void BattleBeamController::SetLength(float shapeLengthValue, float rendererLengthScaleValue) {
  shapeLength = shapeLengthValue;
  rendererLengthScale = rendererLengthScaleValue;
  Apply();
}

void BattleBeamController::SetShapeLength(float value) {
  shapeLength = value;
  ApplyShapeLength();
}

void BattleBeamController::SetRendererLengthScale(float value) {
  rendererLengthScale = value;
  ApplyRendererLengthScale();
}

void BattleBeamController::Apply() {
  ApplyShapeLength();
  ApplyRendererLengthScale();
}

void BattleBeamController::ApplyShapeLength() {
  for (const auto& p : particles)
    if (engine::ParticleSystem* ps = p.Get()) ps->shape().SetLength(shapeLength);
}

void BattleBeamController::ApplyRendererLengthScale() {
  for (const auto& p : particles) {
    engine::ParticleSystem* ps = p.Get();
    if (!ps) continue;
    if (auto* r = ps->gameObject()->GetComponent<engine::ParticleSystemRenderer>()) r->SetLengthScale(rendererLengthScale);
  }
}

void BattleBeamController::AddParticle(engine::ParticleSystem* ps) {
  if (!ps) return;
  if (std::any_of(particles.begin(), particles.end(), [ps](const auto& r) { return r.Get() == ps; })) return;
  particles.emplace_back(ps);
}

}  // namespace Lumora::GameFramework
