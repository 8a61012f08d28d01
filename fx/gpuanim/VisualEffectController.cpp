/*
 * Awake caches the particle systems and the animation found in the hierarchy, and SetSpeed writes
 * to those cached references, so a system added later is not picked up by a speed change.
 */
#include "fx/gpuanim/VisualEffectController.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void VisualEffectController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("speed", speed);
}

void VisualEffectController::Awake() {
  std::vector<engine::ParticleSystem*> found;
  gameObject()->GetComponentsInChildren<engine::ParticleSystem>(found, true);
  particles.assign(found.begin(), found.end());
  anim = gameObject()->GetComponentInChildren<engine::Animation>(true);
}

void VisualEffectController::SetSpeed(float value) {
  if (engine::Mathf::Approximately(value, speed)) return;
  speed = value;
  // References that no longer resolve are skipped, so a destroyed system does not stop the others
  // from getting the new speed.
  for (const auto& p : particles)
    if (engine::ParticleSystem* ps = p.Get()) ps->main().SetSimulationSpeed(value);
  if (engine::Animation* a = anim.Get())
    for (engine::AnimationState* state : a->States()) state->SetSpeed(value);
}

}  // namespace Lumora::GameFramework
