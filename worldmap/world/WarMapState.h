// What the two war map controllers share: the map's setting and item
// configuration, the last processed camera size, the visible cell rectangle,
// the level of detail with the scripts' level handlers, and the controller's
// own offset into the map files. The controllers own one each and add their
// scene references and extras.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/Vector.h"
#include "luabind/Delegate.h"
#include "worldmap/core/MapRefreshArea.h"
#include "worldmap/core/MapTypes.h"
#include "worldmap/world/MapLod.h"

namespace Lumora::GameFramework {

class MapItemConfig;
class MapItemManager;
class MapSetting;

class WarMapState {
 public:
  using LodChange = std::function<void(MapLodType lod)>;
  using LodEnterLeave = std::function<void(MapLodType lod, bool enter)>;

  WarMapState();
  ~WarMapState();

  // Loads the map's files and initialises the registries and the item
  // manager; false (one error logged, nothing built) for a missing or
  // rejected setting.
  bool Build(MapType mapType, const engine::Vector3& offset, MapItemManager* items, const char* owner);
  // The item configuration goes; the setting stays for the cell queries.
  void DisposeConfig();
  // Level of detail, view offset and item scale for a camera size that
  // changed by at least 0.01; false when nothing changed.
  bool UpdateZoom(float size, MapItemManager* items);
  // The visible rectangle from the camera root's local position, then the
  // items around it in map-file cells.
  void Refresh(const engine::Vector3& cameraLocal, MapItemManager* items);

  bool InCameraArea(int32_t x, int32_t z) const { return m_area.Inside(x, z); }
  int32_t GetGridMask(int32_t x, int32_t z) const;
  int32_t GetTerrainType(int32_t x, int32_t z) const;
  void SetItemVisible(int32_t x, int32_t z, bool visible, MapItemManager* items) const;
  int32_t GetCurrentLod() const { return static_cast<int32_t>(m_currentLod); }
  MapLodType CurrentLod() const { return m_currentLod; }
  // A later registration for a level that has a handler is ignored.
  void RegisterLodEnterLeave(int32_t lod, LodEnterLeave handler);
  void RegisterLodChange(LodChange handler) { m_onLodChange.Add(std::move(handler)); }
  void UnregisterLodChange(const LodChange& handler) { m_onLodChange.Remove(handler); }

  bool Ready() const { return m_ready; }
  float Size() const { return m_size; }
  const engine::Vector3& Offset() const { return m_offset; }
  const MapRefreshArea& Area() const { return m_area; }
  const MapSetting* Setting() const { return m_setting.get(); }
  MapItemConfig* ItemConfig() const { return m_itemConfig.get(); }

 private:
  void UpdateLod(float size);
  // The offset's whole cells, truncated toward zero.
  int32_t OffsetX() const { return static_cast<int32_t>(m_offset.x); }
  int32_t OffsetZ() const { return static_cast<int32_t>(m_offset.z); }

  std::unique_ptr<MapSetting> m_setting;
  std::unique_ptr<MapItemConfig> m_itemConfig;
  float m_size = 0.0f;
  MapRefreshArea m_area;
  MapLodType m_currentLod = MapLodType::Lod_0;
  cobalt::lua::Multicast<void(MapLodType)> m_onLodChange;
  std::map<MapLodType, LodEnterLeave> m_onLodEnterLeaves;
  engine::Vector3 m_offset;
  bool m_ready = false;
};

}  // namespace Lumora::GameFramework
