/*
 * Drives the triangle-war map: Start builds the map state, and each frame passes on the camera's
 * zoom and then its position. The item manager is handed along with each call, and OnDestroy tears
 * everything down once.
 */
#include "worldmap/world/TriangleWarMapController.h"

#include "engine/RecordTransfer.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

TriangleWarMapController::~TriangleWarMapController() {
  // Cleared only by its holder, so a controller going away late does not erase a newer one's
  // registration.
  if (Instance == this) Instance = nullptr;
}

void TriangleWarMapController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  engine::TransferRecord(s, "config", config);
}

void TriangleWarMapController::Config::Transfer(engine::Serializer& s) {
  s.Field("MainCamera", MainCamera);
  s.Field("CameraRoot", CameraRoot);
  s.Field("ItemMgr", ItemMgr);
}

void TriangleWarMapController::Awake() { Instance = this; }

void TriangleWarMapController::Start() {
  if (!m_state.Build(MapType::TriangleWar, transform()->LocalPosition(), config.ItemMgr.Get(),
                     "TriangleWarMapController")) {
    return;
  }
  // The first zoom is applied here, ahead of the first frame refresh.
  if (const engine::Camera* camera = config.MainCamera.Get()) {
    m_state.UpdateZoom(camera->orthographicSize(), config.ItemMgr.Get());
  }
}

void TriangleWarMapController::LateUpdate() { RefreshFrame(); }

void TriangleWarMapController::RefreshFrame() {
  if (!m_state.Ready()) return;
  // Zoom comes before position. A missing camera skips only the zoom; a missing camera root skips
  // the refresh.
  if (const engine::Camera* camera = config.MainCamera.Get()) {
    m_state.UpdateZoom(camera->orthographicSize(), config.ItemMgr.Get());
  }
  engine::Transform* cameraRoot = config.CameraRoot.Get();
  if (!cameraRoot) return;
  m_state.Refresh(cameraRoot->LocalPosition(), config.ItemMgr.Get());
}

void TriangleWarMapController::OnDestroy() {
  if (!m_disposed) {
    m_disposed = true;
    // The scale registry first, then as on the war-zone map.
    MapScaleObjectManager::Instance().Clear();
    // The registries are emptied before the items go, so components destroyed afterwards find no
    // entry and their removal does nothing.
    MapLodObjectManager::Instance().Clear();
    if (MapItemManager* items = config.ItemMgr.Get()) items->Dispose();
    m_state.DisposeConfig();
  }
  if (Instance == this) Instance = nullptr;
}

}  // namespace Lumora::GameFramework
