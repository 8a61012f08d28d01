/*
 * Turns a camera size and position into what a war map shows: level of detail, item scale, visible
 * cells and placed items. Build has to succeed first, as it creates the setting and the item
 * configuration that the rest reads. After that a frame calls UpdateZoom and then Refresh, because
 * the zoom step sets MapDefine::CameraViewOffset, with which the visible rectangle is worked out.
 * The item manager is passed in at each call and may be null.
 */
#include "worldmap/world/WarMapState.h"

#include <cmath>

#include "core/Debuger.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapSetting.h"

namespace Lumora::GameFramework {

// Defined here, where MapSetting and MapItemConfig are complete types, which the unique_ptr
// members need for deletion.
WarMapState::WarMapState() = default;
WarMapState::~WarMapState() = default;

bool WarMapState::Build(MapType mapType, const engine::Vector3& offset, MapItemManager* items, const char* owner) {
  m_offset = offset;
  m_setting = std::make_unique<MapSetting>(mapType);
  m_setting->Load();
  m_ready = m_setting->width > 0;
  if (!m_ready) {
    Debuger::LogError(std::string(owner) + ": the map has no usable setting file; the map stays empty");
    return false;
  }
  m_itemConfig = std::make_unique<MapItemConfig>(*m_setting);
  m_itemConfig->Load();
  MapLodObjectManager::Instance().Init(*m_setting);
  if (items) items->Init(*m_itemConfig);
  MapLodObjectManager::Instance().SetCurrentLod(m_currentLod);
  return true;
}

void WarMapState::DisposeConfig() {
  if (m_itemConfig) m_itemConfig->Dispose();
  m_itemConfig.reset();
  m_ready = false;
}

bool WarMapState::UpdateZoom(float s, MapItemManager* items) {
  // Compared with the last processed size, so small steps add up: from 5.000, a size of 5.006 is
  // skipped and 5.012 is handled.
  if (!m_setting || std::fabs(m_size - s) < 0.01f) return false;
  m_size = s;
  UpdateLod(s);
  // A product of 7.2 rounds up to 8 and gives 11.
  MapDefine::CameraViewOffset = static_cast<int32_t>(std::ceil(s * MapDefine::CameraSizeToOffset)) + 3;
  const float scale = m_setting->GetScaleFromCameraZoom(s);
  if (items) items->SetScale(scale);
  MapScaleObjectManager::Instance().SetScale(scale);
  MapScaleUIManager::Instance().SetScale(s);
  return true;
}

void WarMapState::UpdateLod(float size) {
  const auto level = static_cast<MapLodType>(MapLodLevelOf(m_setting->LodSizes, size));
  if (level == m_currentLod) return;
  const MapLodType old = m_currentLod;
  // Copies: a handler may register or unregister others while it runs.
  if (auto it = m_onLodEnterLeaves.find(old); it != m_onLodEnterLeaves.end()) {
    const LodEnterLeave leave = it->second;
    leave(old, false);
  }
  // The leave handler above still sees the old level through CurrentLod; the handlers below see
  // the new one.
  m_currentLod = level;
  MapLodObjectManager::Instance().SetCurrentLod(level);
  m_onLodChange.Invoke(level);
  if (auto it = m_onLodEnterLeaves.find(level); it != m_onLodEnterLeaves.end()) {
    const LodEnterLeave enter = it->second;
    enter(level, true);
  }
}

void WarMapState::Refresh(const engine::Vector3& cameraLocal, MapItemManager* items) {
  m_area.Check(cameraLocal, MapDefine::CameraViewOffset, 1);
  // The rectangle stays in scene cells, while the items lie in map-file cells, hence the offset.
  if (items) items->Refresh(cameraLocal + m_offset);
}

int32_t WarMapState::GetGridMask(int32_t x, int32_t z) const {
  return m_itemConfig ? m_itemConfig->GetGridMask(x + OffsetX(), z + OffsetZ(), true) : 0;
}

int32_t WarMapState::GetTerrainType(int32_t x, int32_t z) const {
  return static_cast<int32_t>(m_setting ? m_setting->GetTerrainType(x, z) : MapTerrainType::OuterRing);
}

void WarMapState::SetItemVisible(int32_t x, int32_t z, bool visible, MapItemManager* items) const {
  if (items) items->SetItemVisible(x + OffsetX(), z + OffsetZ(), visible);
}

void WarMapState::RegisterLodEnterLeave(int32_t lod, LodEnterLeave handler) {
  // Calling an empty std::function would throw later, inside UpdateLod.
  if (!handler) return;
  m_onLodEnterLeaves.emplace(static_cast<MapLodType>(lod), std::move(handler));
}

}  // namespace Lumora::GameFramework
