// CityFog: the city scene's fog object. Shown at alpha 1, it fades out at
// FadeSpeed per second after Dissolve (0: it hides at once) and then hides
// its item; a dissolve also plays the DissolveEffect template under the fog
// for DissolveTime seconds from the last dissolve. The alpha goes to
// "_Alpha" of the item's own material copy. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/ResourceObject.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

class CityFog : public engine::Behaviour {
 public:
  static inline const int32_t ID_ALPHA = engine::Shader::PropertyToID("_Alpha");
  static inline const int32_t ID_TIME = engine::Shader::PropertyToID("_Time");
  static inline const int32_t ID_BLINK_START = engine::Shader::PropertyToID("_BlinkStart");

  std::string TypeName() const override { return "CityFog"; }
  void Transfer(engine::Serializer& s) override;

  // Shows or hides the item; showing takes the item's material copy (once)
  // and sets alpha 1. A running fade-out goes on.
  void Init(bool visible);
  void Dissolve();
  // Gives the dissolve effect's instance back.
  void OnDestroyEffect();
  // "_BlinkStart" = the engine's time now ("_Time".y).
  void SetBlink();

  bool IsFading() const { return m_fadeOut; }
  float Alpha() const { return m_alpha; }
  // The current dissolve effect instance; null when none.
  engine::GameObject* EffectInstance() const { return m_effect ? m_effect->Item() : nullptr; }
  engine::Material* FogMaterial() const { return m_material.Get(); }

  engine::Ref<engine::Transform> Item;
  float FadeSpeed = 10.0f;
  std::string DissolveEffect;
  float DissolveTime = 1.0f;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SetItemActive(bool active);

  std::unique_ptr<ResourceObject> m_effect;
  engine::Ref<engine::Material> m_material;
  bool m_fadeOut = false;
  float m_alpha = 1.0f;
};

}  // namespace Lumora::GameFramework
