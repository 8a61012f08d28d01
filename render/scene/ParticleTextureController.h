// ParticleTextureController: scales the texture tiling of its particle
// system's material by factors of the material's own tiling, read once,
// through a TilingPropertySetter on the same object (added when missing).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Vector.h"
#include "render/scene/TilingPropertySetter.h"

class ParticleTextureController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ParticleTextureController"; }
  void Transfer(engine::Serializer& s) override;

  // The name the base tiling is read under; only before the first check.
  void SetPropertyName(const std::string& name) { tilingPropertyName = name; }
  void CheckPropertySetter();
  void SetTilingScaleX(float scaleX);
  void SetTilingScaleY(float scaleY);

  engine::Ref<engine::ParticleSystemRenderer> particleSystemRenderer;
  engine::Ref<TilingPropertySetter> tilingPropertySetter;
  std::string tilingPropertyName = "_MainTex_ST";
  engine::Vector4 tilingProperty;
};
