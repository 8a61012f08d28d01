#include "render/lights/BuildingWithLighting.h"

#include <algorithm>

#include "assets/config/GameSettingData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "render/lights/LightingRenderer.h"

namespace Lumora::GameFramework {
namespace {

engine::Vector4 ToVector(const engine::Color& c) { return engine::Vector4(c.r, c.g, c.b, c.a); }

// "lights": [{"color": [r, g, b, a], "isLight": true}, ...]
void TransferLights(engine::Serializer& s, const char* key, std::vector<BuildingWithLighting::LightData>& lights) {
  std::vector<engine::Color> colors;
  std::vector<bool> flags;
  for (const auto& l : lights) {
    colors.push_back(l.color);
    flags.push_back(l.isLight);
  }
  std::vector<int> isLight(flags.begin(), flags.end());
  s.Field(std::string(key) + "Colors", colors);
  s.Field(std::string(key) + "IsLight", isLight);
  if (!s.IsReading()) return;
  lights.resize(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) {
    lights[i].color = colors[i];
    lights[i].isLight = i < isLight.size() && isLight[i] != 0;
  }
}

}  // namespace

void BuildingWithLighting::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("target", target);
  TransferLights(s, "lights", lights);
  s.Field("EnableAutoLight", EnableAutoLight);
  s.Field("MaskLayer", MaskLayer);
}

void BuildingWithLighting::SwitchLight(bool on, bool immediate) {
  ms_isLightOn = on;
  for (const auto& ref : std::vector<engine::Ref<BuildingWithLighting>>(ms_lights)) {
    if (BuildingWithLighting* b = ref.Get()) b->SetLightOn(on, immediate);
  }
}

void BuildingWithLighting::OnQualityLevelChanged() {
  for (const auto& ref : std::vector<engine::Ref<BuildingWithLighting>>(ms_lights)) {
    if (BuildingWithLighting* b = ref.Get()) b->SetLightOn(ms_isLightOn, true);
  }
}

void BuildingWithLighting::ResetStatics() {
  LightBlinkTime = 0.75f;
  LightDelayTime = 1.0f;
  ms_lights.clear();
  ms_isLightOn = false;
}

bool BuildingWithLighting::InLightSet(const BuildingWithLighting* light) {
  return std::any_of(ms_lights.begin(), ms_lights.end(), [light](const auto& r) { return r.Get() == light; });
}

void BuildingWithLighting::Join(bool join) {
  std::erase_if(ms_lights, [this](const engine::Ref<BuildingWithLighting>& r) { return !r.Get() || r.Get() == this; });
  if (join) ms_lights.emplace_back(this);
}

void BuildingWithLighting::Awake() { m_enableLightOn = EnableAutoLight; }

void BuildingWithLighting::OnEnable() {
  Refresh();
  const uint32_t mask = MaskLayer != 0 ? MaskLayer : DefaultLayer;
  const bool inMask = (mask & (1u << gameObject()->layer())) != 0;
  Join(m_enableLightOn && inMask);
  SetLightOnInner(inMask && ms_isLightOn, true);
}

void BuildingWithLighting::OnDisable() {
  Join(false);
  SetLightOnInner(false, true);
}

void BuildingWithLighting::OnDestroy() { StopTween(); }

void BuildingWithLighting::SetLightOn(bool on, bool immediate) {
  m_lightOn = on;
  ApplyLightOn(immediate);
}

void BuildingWithLighting::SetEnableLightOn(bool enable, bool immediate) {
  m_enableLightOn = enable;
  m_lightOn = ms_isLightOn;
  Join(enable);
  ApplyLightOn(immediate);
}

void BuildingWithLighting::ApplyLightOn(bool immediate) {
  const bool shown = m_lightOn && m_enableLightOn && GameSettingData::Instance().EnableLighting();
  SetLightOnInner(shown, immediate);
}

void BuildingWithLighting::SetLightOnInner(bool on, bool immediate) {
  engine::Ref<engine::Object> owner(this);
  m_switch.Switch(on, immediate, LightDelayTime, LightBlinkTime, owner,
                  {[this](bool show) { ShowLighting(show); }, [this](bool blink) { SetBlink(blink); }});
}

void BuildingWithLighting::Refresh() {
  WriteChannels(target.Get(), lights);
  for (const Lighting& l : lightings) WriteChannels(l.target.Get(), l.lights);
}

void BuildingWithLighting::WriteChannels(engine::Behaviour* renderer, const std::vector<LightData>& entries) {
  if (!renderer || !LightingRenderer::Read(renderer, m_block)) return;
  if (entries.size() > static_cast<size_t>(kChannels) && !m_warnedChannels) {
    m_warnedChannels = true;
    engine::Debug::LogWarningFormat("BuildingWithLighting on {}: {} light entries, only the first {} have a channel",
                                    gameObject()->Name(), entries.size(), kChannels);
  }
  const bool mesh = LightingRenderer::IsMeshOrSkinned(renderer);
  const size_t used = std::min(entries.size(), static_cast<size_t>(kChannels));
  for (size_t i = 0; i < used; ++i) {
    const LightData& e = entries[i];
    m_block.SetVector(ID_LIGHTING_COLORS[i], ToVector(e.color));
    m_block.SetVector(ID_LIGHTING_EXTRA[i], engine::Vector4(1.0f, e.isLight ? 1.0f : 0.0f, 0.0f, 0.0f));
    if (mesh) {
      m_block.SetVector(ID_COLOR, ToVector(e.color));
      m_block.SetFloat(ID_SHOW_LIGHTING, !e.isLight ? 2.0f : (m_lightOn ? 1.0f : 0.0f));
    }
  }
  for (size_t i = used; i < static_cast<size_t>(kChannels); ++i) {
    m_block.SetVector(ID_LIGHTING_COLORS[i], engine::Vector4(0.0f, 1.0f, 0.0f, 0.0f));
  }
  LightingRenderer::Write(renderer, m_block);
}

void BuildingWithLighting::ShowOn(engine::Behaviour* renderer, const std::vector<LightData>* entries, bool show) {
  if (!renderer || !LightingRenderer::Read(renderer, m_block)) return;
  m_block.SetFloat(ID_ENABLE_LIGHTING, show ? 1.0f : 0.0f);
  if (entries && LightingRenderer::IsMeshOrSkinned(renderer)) {
    const size_t used = std::min(entries->size(), static_cast<size_t>(kChannels));
    for (size_t i = 0; i < used; ++i) {
      const LightData& e = (*entries)[i];
      m_block.SetVector(ID_COLOR, ToVector(e.color));
      m_block.SetFloat(ID_SHOW_LIGHTING, !e.isLight ? 2.0f : (show ? 1.0f : 0.0f));
    }
  }
  LightingRenderer::Write(renderer, m_block);
}

void BuildingWithLighting::ShowLighting(bool show) {
  ShowOn(target.Get(), nullptr, show);
  for (const Lighting& l : lightings) ShowOn(l.target.Get(), &l.lights, show);
}

void BuildingWithLighting::SetBlink(bool on) {
  auto blink = [this, on](engine::Behaviour* renderer) {
    if (!renderer || !LightingRenderer::Read(renderer, m_block)) return;
    m_block.SetFloat(ID_ENABLE_BLINK, on ? 1.0f : 0.0f);
    LightingRenderer::Write(renderer, m_block);
  };
  blink(target.Get());
  for (const Lighting& l : lightings) blink(l.target.Get());
}

}  // namespace Lumora::GameFramework
