/*
 * Runs a war-zone scene around a WarMapState: Start builds it from the map type and this object's
 * local position, and each LateUpdate feeds it the camera's size and position. When Build fails,
 * Ready() stays false and the frame steps do nothing. ShowMiniMap swaps the two cameras, the
 * second half delayed by a tween whose id is kept in m_tweenId. OnDestroy cancels that tween
 * before it disposes of the map data.
 */
#include "worldmap/world/WarZoneMapController.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/RecordTransfer.h"
#include "engine/Serializer.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {

WarZoneMapController::~WarZoneMapController() {
  // Another controller may have taken Instance in its Awake since; that one must not be cleared.
  if (Instance == this) Instance = nullptr;
}

void WarZoneMapController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  int32_t type = static_cast<int32_t>(mapType);
  s.Field("mapType", type);
  // An int outside the enum's range leaves mapType as it was.
  if (type >= 0 && type < static_cast<int32_t>(MapType::Count)) mapType = static_cast<MapType>(type);
  engine::TransferRecord(s, "config", config);
}

void WarZoneMapController::Config::Transfer(engine::Serializer& s) {
  s.Field("MainCamera", MainCamera);
  s.Field("BigMapCamera", BigMapCamera);
  s.Field("MiniMapCamera", MiniMapCamera);
  s.Field("CameraRoot", CameraRoot);
  s.Field("BigMapRoot", BigMapRoot);
  s.Field("MiniMapRoot", MiniMapRoot);
  s.Field("ItemMgr", ItemMgr);
  s.Field("Mask", Mask);
}

void WarZoneMapController::Awake() { Instance = this; }

void WarZoneMapController::Start() {
  if (engine::Transform* root = config.BigMapRoot.Get()) root->gameObject()->SetActive(true);
  if (engine::Transform* root = config.MiniMapRoot.Get()) root->gameObject()->SetActive(true);
  if (!m_state.Build(mapType, transform()->LocalPosition(), config.ItemMgr.Get(), "WarZoneMapController")) return;
  UpdateZoom();
}

void WarZoneMapController::LateUpdate() { RefreshFrame(); }

void WarZoneMapController::RefreshFrame() {
  if (!m_state.Ready()) return;
  // Comes before Refresh, since it sets the view offset that the visible area is computed from.
  UpdateZoom();
  engine::Transform* cameraRoot = config.CameraRoot.Get();
  if (!cameraRoot) return;
  m_state.Refresh(cameraRoot->LocalPosition(), config.ItemMgr.Get());
}

void WarZoneMapController::UpdateZoom() {
  const engine::Camera* camera = config.MainCamera.Get();
  if (!camera) return;
  const float s = camera->orthographicSize();
  // False for a size change below 0.01, so the mask is rescaled just when the items are.
  if (!m_state.UpdateZoom(s, config.ItemMgr.Get())) return;
  if (WarZoneMapMask* mask = config.Mask.Get()) mask->UpdateZoom(s);
}

void WarZoneMapController::CompletePendingSwitch() {
  if (m_tweenId == 0) return;
  engine::TweenPackage::Cancel(m_tweenId);
  m_tweenId = 0;
  auto action = std::move(m_pendingSwitch);
  m_pendingSwitch = nullptr;
  if (action) action();
}

// The delayed form enables the wanted camera at once and disables the other after kSwitchDelay, so
// the picture does not go blank in between. A switch still pending is finished first, so its
// leftover half cannot undo the new one.
void WarZoneMapController::ShowMiniMap(bool show, bool immediate) {
  engine::Camera* big = config.BigMapCamera.Get();
  engine::Camera* mini = config.MiniMapCamera.Get();
  if (immediate) {
    if (big) big->SetEnabled(!show);
    if (mini) mini->SetEnabled(show);
    return;
  }
  CompletePendingSwitch();
  engine::Ref<WarZoneMapController> self(this);
  if (show) {
    if (mini) mini->SetEnabled(true);
    // Items stop as soon as the mini map comes up, but on the way back they start again after the
    // delay, together with the mini camera going off.
    if (MapItemManager* items = config.ItemMgr.Get()) items->SetEnabled(false);
    m_pendingSwitch = [self] {
      if (WarZoneMapController* c = self.Get()) {
        if (engine::Camera* b = c->config.BigMapCamera.Get()) b->SetEnabled(false);
      }
    };
  } else {
    if (big) big->SetEnabled(true);
    m_pendingSwitch = [self] {
      WarZoneMapController* c = self.Get();
      if (!c) return;
      if (engine::Camera* m = c->config.MiniMapCamera.Get()) m->SetEnabled(false);
      if (MapItemManager* items = c->config.ItemMgr.Get()) items->SetEnabled(true);
      // Brings the items up to the current camera right after they are enabled, without waiting
      // for the next LateUpdate.
      c->RefreshFrame();
    };
  }
  m_tweenId = engine::TweenPackage::DelayedCall(kSwitchDelay, [self] {
                WarZoneMapController* c = self.Get();
                if (!c) return;
                c->m_tweenId = 0;
                // Moved to a local before the call, so the action may start another switch without
                // overwriting itself while it runs.
                auto action = std::move(c->m_pendingSwitch);
                c->m_pendingSwitch = nullptr;
                if (action) action();
              }).id();
}

void WarZoneMapController::Dispose() {
  // Makes a second call harmless to the shared MapLodObjectManager, which may by then hold another
  // scene's objects.
  if (m_disposed) return;
  m_disposed = true;
  MapLodObjectManager::Instance().Clear();
  if (MapItemManager* items = config.ItemMgr.Get()) items->Dispose();
  m_state.DisposeConfig();
}

void WarZoneMapController::OnDestroy() {
  // Cancelled and dropped, not completed: the pending action could enable and refresh items that
  // Dispose is about to release.
  if (m_tweenId != 0) engine::TweenPackage::Cancel(m_tweenId);
  m_tweenId = 0;
  m_pendingSwitch = nullptr;
  Dispose();
  if (Instance == this) Instance = nullptr;
}

}  // namespace Lumora::GameFramework
