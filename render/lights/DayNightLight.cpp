#include "render/lights/DayNightLight.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {

engine::AnimationState* DayNightLight::ClipState(engine::Animation* animation) {
  if (!animation || animation->clipName().empty()) return nullptr;
  return animation->GetState(animation->clipName());
}

namespace {

void SetClipPercent(engine::Animation* animation, float percent) {
  if (engine::AnimationState* state = DayNightLight::ClipState(animation)) state->SetNormalizedTime(percent);
}

void SetClipSpeed(engine::Animation* animation, float speed) {
  if (engine::AnimationState* state = DayNightLight::ClipState(animation)) state->SetSpeed(speed);
}

}  // namespace

void DayNightLight::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TweenTime", TweenTime);
  s.Field("Anims", Anims);
}

void DayNightLight::SetDayNightPercent(float percent, bool immediate) {
  Percent = percent;
  onPercentChange.Invoke(percent, immediate);
}

void DayNightLight::SetDayNightSpeed(float speed) {
  Speed = speed;
  onSpeedChange.Invoke(speed);
}

void DayNightLight::Register(DayNightLightItem* item) {
  if (!item) return;
  if (std::find(ms_items.begin(), ms_items.end(), item) == ms_items.end()) ms_items.push_back(item);
  if (DayNightLight* light = Instance()) light->RefreshItem(item, light->isActiveAndEnabled());
}

void DayNightLight::UnRegister(DayNightLightItem* item) { std::erase(ms_items, item); }

void DayNightLight::ResetStatics() {
  s_instance.Reset();
  Percent = 0.0f;
  Speed = 1.0f;
  onPercentChange.RemoveAllListeners();
  onSpeedChange.RemoveAllListeners();
  ms_items.clear();
}

void DayNightLight::Awake() { s_instance = this; }

void DayNightLight::OnEnable() {
  if (!m_lightInfos) {
    m_lightInfos.emplace();
    for (const auto& ref : Anims) {
      engine::Animation* animation = ref.Get();
      if (!ClipState(animation) || !animation->enabled()) continue;
      if (auto* light = animation->gameObject()->GetComponent<engine::Light>()) {
        m_lightInfos->push_back({light, light->color(), light->intensity(), animation});
      }
    }
  } else {
    for (const LightInfo& info : *m_lightInfos) {
      if (engine::Animation* animation = info.animation.Get()) animation->SetEnabled(true);
    }
  }
  m_percentListener = onPercentChange.AddListener([this](float p, bool immediate) { SetPercent(p, immediate); });
  m_speedListener = onSpeedChange.AddListener([this](float speed) { SetSpeed(speed); });
  for (DayNightLightItem* item : std::vector<DayNightLightItem*>(ms_items)) RefreshItem(item, true);
  SetPercent(Percent, true);
  SetSpeed(Speed);
}

void DayNightLight::OnDisable() {
  onPercentChange.RemoveListener(m_percentListener);
  onSpeedChange.RemoveListener(m_speedListener);
  m_percentListener = m_speedListener = -1;
  for (DayNightLightItem* item : std::vector<DayNightLightItem*>(ms_items)) RefreshItem(item, false);
  if (m_lightInfos) {
    for (const LightInfo& info : *m_lightInfos) {
      if (engine::Light* light = info.light.Get()) {
        light->SetColor(info.color);
        light->SetIntensity(info.intensity);
      }
      if (engine::Animation* animation = info.animation.Get()) animation->SetEnabled(false);
    }
  }
}

void DayNightLight::OnDestroy() { CancelTweens(); }

void DayNightLight::CancelTweens() {
  engine::TweenPackage::Cancel(gameObject());
  if (m_tweenId != 0) engine::TweenPackage::Cancel(m_tweenId);
  m_tweenId = 0;
}

float DayNightLight::CurrentPercent() const {
  for (const auto& ref : Anims) {
    if (engine::AnimationState* state = ClipState(ref.Get())) {
      return state->length() > 0.0f ? state->time() / state->length() : 0.0f;
    }
  }
  return 0.0f;
}

void DayNightLight::SetSpeed(float speed) {
  for (const auto& ref : Anims) SetClipSpeed(ref.Get(), speed);
  for (DayNightLightItem* item : std::vector<DayNightLightItem*>(ms_items)) item->SetItemSpeed(speed);
}

void DayNightLight::JumpTo(float q) {
  for (const auto& ref : Anims) SetClipPercent(ref.Get(), q);
  for (DayNightLightItem* item : std::vector<DayNightLightItem*>(ms_items)) item->SetPercent(q);
}

void DayNightLight::RefreshItem(DayNightLightItem* item, bool enable) const {
  if (enable) {
    item->SetItemSpeed(Speed);
    item->SetPercent(CurrentPercent());
  } else {
    item->SetItemSpeed(0.0f);
    item->SetPercent(0.5f);
  }
}

void DayNightLight::SetPercent(float p, bool immediate) {
  CancelTweens();
  const float from = CurrentPercent();
  const bool jump = immediate || TweenTime <= 0.0f || std::abs(p - from) < 0.01f ||
                    std::abs(p + 1.0f - from) < 0.01f || (p < from && from - p < 0.1f) || from + 1.0f - p < 0.1f;
  if (jump) {
    JumpTo(p);
    return;
  }
  engine::Ref<DayNightLight> self(this);
  auto step = [self](float v) {
    if (DayNightLight* light = self.Get()) light->JumpTo(v);
  };
  auto done = [self] {
    if (DayNightLight* light = self.Get()) light->m_tweenId = 0;
  };
  if (p >= from) {
    m_tweenId = engine::TweenPackage::Value(gameObject(), from, p, TweenTime).SetOnUpdate(step).SetOnComplete(done).id();
    return;
  }
  const float t1 = TweenTime * std::clamp((1.0f - from) / (p + 1.0f - from), 0.0f, 1.0f);
  const float t2 = TweenTime - t1;
  m_tweenId = engine::TweenPackage::Value(gameObject(), from, 1.0f, t1)
                  .SetOnUpdate(step)
                  .SetOnComplete([self, step, done, p, t2] {
                    DayNightLight* light = self.Get();
                    if (!light) return;
                    light->m_tweenId = engine::TweenPackage::Value(light->gameObject(), 0.0f, p, t2)
                                           .SetOnUpdate(step)
                                           .SetOnComplete(done)
                                           .id();
                  })
                  .id();
}

void DayNightLightItem::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("target", target);
}

void DayNightLightItem::SetItemSpeed(float speed) { SetClipSpeed(target.Get(), speed); }

void DayNightLightItem::SetPercent(float percent) { SetClipPercent(target.Get(), percent); }

void DayNightLightItem::OnEnable() {
  if (!target) target = gameObject()->GetOrAddComponent<engine::Animation>();
  if (DayNightLight::ClipState(target.Get())) DayNightLight::Register(this);
}

void DayNightLightItem::OnDisable() { DayNightLight::UnRegister(this); }

}  // namespace Lumora::GameFramework
