// The controller of a war-zone map scene: loads the map of its type (a scene
// setting, Arsenal by default), drives its items and levels of detail every
// late frame from the main camera's size and the camera root's position,
// and switches between the big map's and the mini map's cameras. The map
// files' cells are the scene's plus the controller's own local position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapTypes.h"
#include "worldmap/world/WarMapState.h"
#include "worldmap/world/WarZoneMapMask.h"

namespace Lumora::GameFramework {

class WarZoneMapController : public engine::Behaviour {
 public:
  using LodChangeHandler = WarMapState::LodChange;
  using LodEnterLeaveHandler = WarMapState::LodEnterLeave;
  static constexpr float kSwitchDelay = 0.2f;

  struct Config {
    engine::Ref<engine::Camera> MainCamera;  // its orthographic size is the zoom
    engine::Ref<engine::Camera> BigMapCamera;
    engine::Ref<engine::Camera> MiniMapCamera;
    engine::Ref<engine::Transform> CameraRoot;  // its local position is the camera in map space
    engine::Ref<engine::Transform> BigMapRoot;
    engine::Ref<engine::Transform> MiniMapRoot;
    engine::Ref<MapItemManager> ItemMgr;
    engine::Ref<WarZoneMapMask> Mask;  // may be absent

    void Transfer(engine::Serializer& s);
  };

  static inline WarZoneMapController* Instance = nullptr;

  ~WarZoneMapController() override;
  std::string TypeName() const override { return "WarZoneMapController"; }
  void Transfer(engine::Serializer& s) override;

  bool InCameraArea(int32_t x, int32_t z) const { return m_state.InCameraArea(x, z); }
  int32_t GetGridMask(int32_t x, int32_t z) const { return m_state.GetGridMask(x, z); }
  int32_t GetTerrainType(int32_t x, int32_t z) const { return m_state.GetTerrainType(x, z); }
  void SetItemVisible(int32_t x, int32_t z, bool visible) { m_state.SetItemVisible(x, z, visible, config.ItemMgr.Get()); }
  int32_t GetCurrentLod() const { return m_state.GetCurrentLod(); }
  MapLodType CurrentLod() const { return m_state.CurrentLod(); }
  void RegisterLodEnterLeave(int32_t lod, LodEnterLeaveHandler h) { m_state.RegisterLodEnterLeave(lod, std::move(h)); }
  void RegisterLodChange(LodChangeHandler h) { m_state.RegisterLodChange(std::move(h)); }
  void UnregisterLodChange(const LodChangeHandler& h) { m_state.UnregisterLodChange(h); }
  // A pending switch is completed at once before another starts.
  void ShowMiniMap(bool show, bool immediate);
  // The per-frame steps: zoom update, visible area, items.
  void RefreshFrame();

  const WarMapState& State() const { return m_state; }
  int32_t PendingSwitch() const { return m_tweenId; }

  MapType mapType = MapType::Arsenal;
  Config config;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void UpdateZoom();
  void CompletePendingSwitch();
  void Dispose();

  WarMapState m_state;
  int32_t m_tweenId = 0;
  std::function<void()> m_pendingSwitch;
  bool m_disposed = false;
};

}  // namespace Lumora::GameFramework
