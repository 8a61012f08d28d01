/*
 * Turns per-axis scale factors into absolute tiling values: both scale methods first run
 * CheckPropertySetter to fill in the references, then multiply the stored base tiling and hand the
 * product to the setter.
 */
#include "render/scene/ParticleTextureController.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"

void ParticleTextureController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("particleSystemRenderer", particleSystemRenderer);
  s.Field("tilingPropertySetter", tilingPropertySetter);
  s.Field("tilingPropertyName", tilingPropertyName);
}

void ParticleTextureController::CheckPropertySetter() {
  if (!tilingPropertySetter) tilingPropertySetter = gameObject()->GetOrAddComponent<TilingPropertySetter>();
  if (!particleSystemRenderer) {
    particleSystemRenderer = gameObject()->GetComponent<engine::ParticleSystemRenderer>();
    // The base tiling is read once, with the renderer.
    const engine::Material* material = particleSystemRenderer ? particleSystemRenderer->sharedMaterial() : nullptr;
    if (material) tilingProperty = material->GetVector(tilingPropertyName);
  }
  // Passed on at each check, so the setter follows a renderer that was assigned or found since the
  // last call.
  tilingPropertySetter->render = particleSystemRenderer.Get();
}

void ParticleTextureController::SetTilingScaleX(float scaleX) {
  CheckPropertySetter();
  // The factor applies to the stored base, not to the last result, so calls do not add up: with a
  // base of 2, a factor of 0.5 gives 1 however often it is set.
  tilingPropertySetter->SetTilingX(tilingProperty.x * scaleX);
}

void ParticleTextureController::SetTilingScaleY(float scaleY) {
  CheckPropertySetter();
  tilingPropertySetter->SetTilingY(tilingProperty.y * scaleY);
}
