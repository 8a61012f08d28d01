/*
 * Fans one shared lights-on flag out to the listed components and lets each decide whether its
 * renderer is lit. SwitchLight stores the flag and calls SetLightOn on each listed component.
 * ApplyLightOn combines it with the component's own permission and the quality setting, and the
 * LightSwitch member calls back into ShowLighting and SetBlink. Shader values go through a read,
 * change and write of the renderer's property block, which Refresh must have prepared.
 */
#include "render/lights/DayNightLighting.h"

#include <algorithm>

#include "assets/config/GameSettingData.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/SpriteRenderer.h"
#include "render/lights/LightingRenderer.h"

namespace Lumora::GameFramework {

int OneHotChannelIndex(const engine::Vector4& c) {
  const float v[4] = {c.x, c.y, c.z, c.w};
  for (int i = 0; i < 4; ++i) {
    if (v[i] > 0.99f) return i;
  }
  return 0;
}

void DayNightLighting::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("EnableAutoLight", EnableAutoLight);
}

void DayNightLighting::SwitchLight(bool on, bool immediate) {
  ms_isLightOn = on;
  // Loops over a copy, because SetLightOn is virtual and a call that reaches Join would change
  // ms_lights during the loop.
  for (const auto& ref : std::vector<engine::Ref<DayNightLighting>>(ms_lights)) {
    if (DayNightLighting* l = ref.Get()) l->SetLightOn(on, immediate);
  }
}

// The flag stays as it was; passing it again makes ApplyLightOn read the quality gate afresh,
// without delay.
void DayNightLighting::OnQualityLevelChanged() {
  for (const auto& ref : std::vector<engine::Ref<DayNightLighting>>(ms_lights)) {
    if (DayNightLighting* l = ref.Get()) l->SetLightOn(ms_isLightOn, true);
  }
}

void DayNightLighting::ResetStatics() {
  LightBlinkTime = 0.75f;
  LightDelayTime = 1.0f;
  ms_lights.clear();
  ms_isLightOn = false;
}

void DayNightLighting::Join(bool join) {
  // Removing this component before adding it keeps one entry per component however often
  // Join(true) runs; dead references go in the same sweep.
  std::erase_if(ms_lights, [this](const engine::Ref<DayNightLighting>& r) { return !r.Get() || r.Get() == this; });
  if (join) ms_lights.emplace_back(this);
}

void DayNightLighting::Awake() {
  m_enableLightOn = EnableAutoLight;
  Refresh();
}

void DayNightLighting::OnEnable() {
  Join(m_enableLightOn);
  SetLightOn(ms_isLightOn, true);
}

// Leaves m_lightOn and the permission alone; OnEnable joins again and takes the shared flag as it
// is by then.
void DayNightLighting::OnDisable() {
  Join(false);
  SetLightOnInner(false, true);
}

void DayNightLighting::OnDestroy() { StopTween(); }

void DayNightLighting::Refresh() {
  if (!m_renderer) m_renderer = LightingRenderer::Find(gameObject());
  // Set even when no renderer was found. The overrides call this base version before ReadBlock,
  // which would otherwise call Refresh again without end.
  m_hasBlock = true;
}

bool DayNightLighting::ReadBlock() {
  if (!m_hasBlock) Refresh();
  return LightingRenderer::Read(m_renderer.Get(), m_block);
}

void DayNightLighting::WriteBlock() { LightingRenderer::Write(m_renderer.Get(), m_block); }

void DayNightLighting::SetLightOn(bool on, bool immediate) {
  m_lightOn = on;
  ApplyLightOn(immediate);
}

void DayNightLighting::SetBlink(bool on) {
  if (!ReadBlock()) return;
  m_block.SetFloat(ID_ENABLE_BLINK, on ? 1.0f : 0.0f);
  WriteBlock();
}

void DayNightLighting::SetEnableLightOn(bool enable, bool immediate) {
  m_enableLightOn = enable;
  // Taken from the shared flag because a component outside the list has missed the SwitchLight
  // calls made meanwhile.
  m_lightOn = ms_isLightOn;
  Join(enable);
  ApplyLightOn(immediate);
}

void DayNightLighting::ApplyLightOn(bool immediate) {
  const bool shown = m_lightOn && m_enableLightOn && GameSettingData::Instance().EnableLighting();
  SetLightOnInner(shown, immediate);
}

void DayNightLighting::SetLightOnInner(bool on, bool immediate) {
  // Both callbacks capture this, which is why OnDestroy stops the tween.
  engine::Ref<engine::Object> owner(this);
  m_switch.Switch(on, immediate, LightDelayTime, LightBlinkTime, owner,
                  {[this](bool show) { ShowLighting(show); }, [this](bool blink) { SetBlink(blink); }});
}

// --- variants ----------------------------------------------------------------

void DayNightLightingAlpha::Transfer(engine::Serializer& s) {
  DayNightLighting::Transfer(s);
  s.Field("MainColor", MainColor);
  s.Field("Lighting", Lighting);
  s.Field("Always", Always);
}

void DayNightLightingAlpha::Refresh() {
  DayNightLighting::Refresh();
  if (!ReadBlock()) return;
  m_block.SetVector("_LightingColor", MainColor);
  m_block.SetVector("_Lighting", Lighting);
  // Always writes 2 whatever the state; otherwise the value is 1 for lit and 0 for dark.
  m_block.SetFloat("_ShowLighting", Always ? 2.0f : (LightOn() ? 1.0f : 0.0f));
  WriteBlock();
}

void DayNightLightingAlpha::ShowLighting(bool show) {
  if (!ReadBlock()) return;
  m_block.SetFloat("_ShowLighting", Always ? 2.0f : (show ? 1.0f : 0.0f));
  WriteBlock();
}

void DayNightLightingChannel::Transfer(engine::Serializer& s) {
  DayNightLighting::Transfer(s);
  s.Field("Channel", Channel);
}

int DayNightLightingChannel::ChannelIndex() const { return OneHotChannelIndex(Channel); }

void DayNightLightingChannel::ShowLighting(bool show) {
  if (!m_hasBlock) Refresh();
  // Channel variants are lit by enabling the renderer itself, so no block property changes here.
  if (engine::Behaviour* r = m_renderer.Get()) r->SetEnabled(show);
}

void DayNightLightingMesh::Transfer(engine::Serializer& s) {
  DayNightLightingChannel::Transfer(s);
  s.Field("MainColor", MainColor);
}

void DayNightLightingMesh::Refresh() {
  DayNightLighting::Refresh();
  if (!ReadBlock()) return;
  m_block.SetVector("_Channel", Channel);
  m_block.SetVector("_Color", MainColor);
  WriteBlock();
}

void DayNightLightingSprite::Refresh() {
  DayNightLighting::Refresh();
  if (!ReadBlock()) return;
  m_block.SetVector("_Channel", Channel);
  WriteBlock();
}

void DayNightLightingSprite::SetIntensityFactor(float factor) {
  if (!m_hasBlock) Refresh();
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(m_renderer.Get())) {
    engine::Color c = sprite->color();
    c.a = factor;
    sprite->SetColor(c);
  }
}

}  // namespace Lumora::GameFramework
