/*
 * Decides between day and night and passes the result to both families of lights. The decision
 * comes from the percent event, from an animation event on this object or from a manual toggle,
 * and all three end in Pass, so the latest one wins. Start can replace the serialized day range
 * with the times of the clip's own events before it applies the first state.
 */
#include "render/lights/DayNightSwitch.h"

#include "engine/Animation.h"
#include "engine/AnimationEvent.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/DayNightLight.h"
#include "render/lights/DayNightLighting.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {

void DayNightSwitch::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("LightBlinkTime", LightBlinkTime);
  s.Field("LightDelayTime", LightDelayTime);
  s.Field("DayRange", DayRange);
}

void DayNightSwitch::Awake() {
  engine::AnimationEventReceivers::Register(this, kLightEvent,
                                            [this](const engine::AnimationEvent& e) { OnLightEvent(e.intParameter); });
}

void DayNightSwitch::OnEnable() {
  // The blink and delay times are statics shared by all lights, so the switch enabled last sets
  // them for everyone.
  DayNightLighting::LightBlinkTime = BuildingWithLighting::LightBlinkTime = LightBlinkTime;
  DayNightLighting::LightDelayTime = BuildingWithLighting::LightDelayTime = LightDelayTime;
  m_percentListener = DayNightLight::onPercentChange.AddListener(
      [this](float percent, bool immediate) { OnDayNightPercentChange(percent, immediate); });
  m_levelListener = QualityHelper::onSettingLevelChanged.AddListener([this] { OnSettingLevelChanged(); });
}

void DayNightSwitch::OnDisable() {
  DayNightLight::onPercentChange.RemoveListener(m_percentListener);
  QualityHelper::onSettingLevelChanged.RemoveListener(m_levelListener);
  m_percentListener = m_levelListener = -1;
}

void DayNightSwitch::Start() {
  auto* animation = GetComponent<engine::Animation>();
  if (!animation) return;
  engine::AnimationState* state = DayNightLight::ClipState(animation);
  // Guards the divisions by length below; on this return the serialized DayRange stays and no
  // first state is applied.
  if (!state || state->length() <= 0.0f) return;
  const float length = state->length();
  for (const engine::AnimationEvent& e : state->clip().events()) {
    if (e.functionName != kLightEvent) continue;
    // Event times become fractions of the clip: in a 24 second clip, lights-on at 18 gives y =
    // 0.75 and lights-off at 6 gives x = 0.25.
    if (e.intParameter == 1) DayRange.y = e.time / length;
    if (e.intParameter == 0) DayRange.x = e.time / length;
  }
  OnDayNightPercentChange(state->time() / length, true);
}

void DayNightSwitch::Pass(bool on, bool immediate) {
  m_isOn = on;
  DayNightLighting::SwitchLight(on, immediate);
  BuildingWithLighting::SwitchLight(on, immediate);
}

void DayNightSwitch::OnDayNightPercentChange(float percent, bool immediate) {
  // Both bounds count as night: with 0.25 and 0.83, a percent of 0.25 or 0.9 turns lights on and
  // 0.5 turns them off.
  Pass(percent <= DayRange.x || percent >= DayRange.y, immediate);
}

void DayNightSwitch::OnLightEvent(int parameter) { Pass(parameter == 1, false); }

void DayNightSwitch::OnSwitch() { Pass(!m_isOn, false); }

void DayNightSwitch::OnSettingLevelChanged() {
  DayNightLighting::OnQualityLevelChanged();
  BuildingWithLighting::OnQualityLevelChanged();
}

}  // namespace Lumora::GameFramework
