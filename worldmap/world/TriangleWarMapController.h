// The controller of the triangle-war map scene: the war-zone controller's
// scheme without mini map or border lines, on the TriangleWar map.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/world/WarMapState.h"

namespace Lumora::GameFramework {

// Gives one map scene its war-map queries and level-of-detail registrations, nearly all of them
// forwarded to the WarMapState it owns. Config brings in the scene references: the camera, its
// root and the item manager. Callers can reach the controller through the static Instance, which
// has room for one controller at a time. State() lends out m_state read-only, so changes from
// outside go through the methods here.
class TriangleWarMapController : public engine::Behaviour {
 public:
  struct Config {
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Transform> CameraRoot;
    engine::Ref<MapItemManager> ItemMgr;

    void Transfer(engine::Serializer& s);
  };

  // Owns nothing and starts as null, so a caller has to check it before use.
  static inline TriangleWarMapController* Instance = nullptr;

  ~TriangleWarMapController() override;
  std::string TypeName() const override { return "TriangleWarMapController"; }
  void Transfer(engine::Serializer& s) override;

  bool InCameraArea(int32_t x, int32_t z) const { return m_state.InCameraArea(x, z); }
  int32_t GetGridMask(int32_t x, int32_t z) const { return m_state.GetGridMask(x, z); }
  int32_t GetTerrainType(int32_t x, int32_t z) const { return m_state.GetTerrainType(x, z); }
  // The manager is looked up afresh at each call, because WarMapState keeps no pointer to it;
  // without one the call does nothing.
  void SetItemVisible(int32_t x, int32_t z, bool visible) { m_state.SetItemVisible(x, z, visible, config.ItemMgr.Get()); }
  int32_t GetCurrentLod() const { return m_state.GetCurrentLod(); }
  MapLodType CurrentLod() const { return m_state.CurrentLod(); }
  void RegisterLodEnterLeave(int32_t lod, WarMapState::LodEnterLeave h) {
    m_state.RegisterLodEnterLeave(lod, std::move(h));
  }
  void RegisterLodChange(WarMapState::LodChange h) { m_state.RegisterLodChange(std::move(h)); }
  void UnregisterLodChange(const WarMapState::LodChange& h) { m_state.UnregisterLodChange(h); }
  void RefreshFrame();

  const WarMapState& State() const { return m_state; }

  Config config;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  WarMapState m_state;
  bool m_disposed = false;
};

}  // namespace Lumora::GameFramework
