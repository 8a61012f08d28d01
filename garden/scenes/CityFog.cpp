/*
 * Fades the fog's item out through its material, with a timed effect beside it. Init readies the
 * material and alpha, Dissolve sets m_fadeOut, and Update lowers the alpha while that flag is set.
 * The effect runs on its own timer, apart from the fade; the timer and OnDestroy both end it
 * through OnDestroyEffect.
 */
#include "garden/scenes/CityFog.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TweenPackage.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

void CityFog::Transfer(engine::Serializer& s) {
  s.Field("Item", Item);
  s.Field("FadeSpeed", FadeSpeed);
  s.Field("DissolveEffect", DissolveEffect);
  s.Field("DissolveTime", DissolveTime);
}

void CityFog::SetItemActive(bool active) {
  if (engine::Transform* item = Item.Get()) item->gameObject()->SetActive(active);
}

void CityFog::Init(bool visible) {
  SetItemActive(visible);
  if (!visible) return;
  if (!m_material.Get()) {
    engine::Transform* item = Item.Get();
    auto* renderer = item ? item->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer) m_material = renderer->material();
  }
  m_alpha = 1.0f;
  if (engine::Material* material = m_material.Get()) material->SetFloat("_Alpha", 1.0f);
}

void CityFog::Update() {
  engine::Material* material = m_material.Get();
  // A fade asked for before Init has taken the material waits here with its flag set.
  if (!m_fadeOut || !material) return;
  // At FadeSpeed 10, a frame of 0.02 seconds takes 0.2 off the alpha.
  m_alpha -= engine::Time::DeltaTime() * FadeSpeed;
  if (m_alpha <= 0.0f) {
    m_fadeOut = false;
    m_alpha = 0.0f;
    SetItemActive(false);
  }
  material->SetFloat("_Alpha", m_alpha);
}

void CityFog::Dissolve() {
  // A speed of 0 would never bring the alpha down, so the item is hidden directly.
  if (FadeSpeed != 0.0f) {
    m_fadeOut = true;
  } else {
    m_fadeOut = false;
    SetItemActive(false);
  }
  if (DissolveEffect.empty()) return;
  if (m_effect) {
    m_effect->Unload();
  } else {
    m_effect = std::make_unique<ResourceObject>();
  }
  m_effect->Load(DissolveEffect, transform(), nullptr, false, LoadPriority::NORMAL);
  engine::GameObject* own = gameObject();
  // A delayed call left from an earlier dissolve would end the new effect too soon.
  engine::TweenPackage::Cancel(own);
  engine::Ref<CityFog> self(this);
  engine::TweenPackage::DelayedCall(own, DissolveTime, [self] {
    if (CityFog* fog = self.Get()) fog->OnDestroyEffect();
  });
}

void CityFog::OnDestroyEffect() {
  if (!m_effect) return;
  m_effect->Dispose();
  m_effect.reset();
}

void CityFog::SetBlink() {
  engine::Material* material = m_material.Get();
  if (!material) return;
  material->SetFloat("_BlinkStart", engine::Shader::GetGlobalVector("_Time").y);
}

void CityFog::OnDestroy() { OnDestroyEffect(); }

}  // namespace Lumora::GameFramework
