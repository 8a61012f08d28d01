#include "ui/UIStaticEffect.h"

#include "assets/LoadModule.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void UIStaticEffect::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("autoLoad", autoLoad);
  s.Field("async", async);
  s.Field("m_EffectPath", m_EffectPath);
  s.Field("referenceAsset", referenceAsset);
  s.Field("animationName", animationName);
}

void UIStaticEffect::Start() {
  loadState = LoadState::None;
  if (autoLoad) Load();
}

void UIStaticEffect::Load() {
  if (loadState == LoadState::Loading || loadState == LoadState::Loaded) return;
  const int request = ++m_request;
  if (!async && referenceAsset) {
    loadState = LoadState::Loading;
    m_fromReference = true;
    OnLoaded(referenceAsset.Get(), request);
    return;
  }
  if (m_EffectPath.empty()) return;
  LoadModule* loads = LoadModule::Instance();
  if (!loads) return;
  loadState = LoadState::Loading;
  m_fromReference = false;
  engine::Ref<UIStaticEffect> self(this);
  loads->LoadAsset<engine::Template>(
      m_EffectPath,
      [self, request](engine::Template* effect) {
        if (UIStaticEffect* me = self.Get(); me && !me->IsDestroying()) me->OnLoaded(effect, request);
      },
      async, LoadPriority::NORMAL, true);
}

void UIStaticEffect::OnLoaded(engine::Template* effect, int request) {
  if (request != m_request || loadState != LoadState::Loading) return;
  if (!effect) {
    loadState = LoadState::None;
    return;
  }
  loadState = LoadState::Loaded;
  engine::GameObject* instance = effect->Instantiate(transform(), false);
  m_Effect = instance;
  if (instance) instance->SetActive(true);
  if (!animationName.empty()) Play();
}

void UIStaticEffect::Play() {
  engine::GameObject* instance = m_Effect.Get();
  if (!instance) return;
  engine::Animation* animation = instance->GetComponent<engine::Animation>();
  if (!animation) animation = instance->GetComponentInChildren<engine::Animation>(true);
  if (animation) animation->Play(animationName);
}

void UIStaticEffect::UnLoad() {
  ++m_request;  // an answer still on its way is dropped
  if (engine::GameObject* instance = m_Effect.Get()) engine::Object::Destroy(instance);
  m_Effect = nullptr;
  const bool held = loadState == LoadState::Loading || loadState == LoadState::Loaded;
  if (held && !m_fromReference && !m_EffectPath.empty()) {
    if (LoadModule* loads = LoadModule::Instance()) loads->UnloadAsset(m_EffectPath);
  }
  m_fromReference = false;
  loadState = LoadState::Unloading;
}

void UIStaticEffect::PlayAnimation(const std::string& motionName) {
  animationName = motionName;
  switch (loadState) {
    case LoadState::None:
    case LoadState::Unloading:
      Load();
      break;
    case LoadState::Loading:
      break;  // played when the template arrives
    case LoadState::Loaded:
      Play();
      break;
  }
}

void UIStaticEffect::OnDestroy() { UnLoad(); }

}  // namespace Lumora::GameFramework
