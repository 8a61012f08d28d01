#include "render/lights/BuildingGlowSprite.h"

#include "assets/config/GameSettingData.h"
#include "engine/Serializer.h"
#include "render/lights/DayNightLighting.h"
#include "render/lights/LightingRenderer.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {

void BuildingGlowSprite::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Channel", Channel);
}

void BuildingGlowSprite::Refresh() {
  if (!m_renderer) m_renderer = LightingRenderer::Find(gameObject());
  if (!LightingRenderer::Read(m_renderer.Get(), m_block)) return;
  m_block.SetVector(ID_CHANNEL, Channel);
  LightingRenderer::Write(m_renderer.Get(), m_block);
}

int BuildingGlowSprite::ChannelIndex() const { return OneHotChannelIndex(Channel); }

void BuildingGlowSprite::Awake() { Refresh(); }

void BuildingGlowSprite::OnEnable() {
  m_levelListener = QualityHelper::onSettingLevelChanged.AddListener([this] {
    if (engine::Behaviour* r = m_renderer.Get()) r->SetEnabled(GameSettingData::Instance().EnableLighting());
  });
}

void BuildingGlowSprite::OnDisable() {
  QualityHelper::onSettingLevelChanged.RemoveListener(m_levelListener);
  m_levelListener = -1;
}

}  // namespace Lumora::GameFramework
