#include "devtools/MapCameraController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/TweenPackage.h"
#include "garden/GardenMapController.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {
namespace {

using engine::gesture::Gesture;
using engine::gesture::TouchGestures;

}  // namespace

engine::Vector3 MapCameraController::ClampToArea(const engine::Vector3& position, const engine::Vector4& area) {
  // Area: (smallest x, smallest z, largest x, largest z).
  const float rangeX = area.z - area.x;
  const float rangeZ = area.w - area.y;
  if (rangeX == 0.0f || rangeZ == 0.0f) return position;
  engine::Vector3 p = position;
  p.x = std::clamp(p.x, std::min(area.x, area.z), std::max(area.x, area.z));
  p.z = std::clamp(p.z, std::min(area.y, area.w), std::max(area.y, area.w));
  return p;
}

void MapCameraController::Start() {
  m_gestures.Subscribe(this, {
                                 {&TouchGestures::On_DragStart, &MapCameraController::OnDragStart},
                                 {&TouchGestures::On_Drag, &MapCameraController::OnDrag},
                                 {&TouchGestures::On_DragEnd, &MapCameraController::OnDragEnd},
                                 {&TouchGestures::On_Pinch, &MapCameraController::OnPinch},
                                 {&TouchGestures::On_SimpleTap, &MapCameraController::OnSimpleTap},
                             });
  if (engine::Camera* camera = MainCamera.Get()) m_defaultSize = camera->orthographicSize();
  TouchGestures::SetEnabled(true);
}

void MapCameraController::OnDestroy() { m_gestures.Unsubscribe(); }

engine::Vector3 MapCameraController::GroundPoint(const engine::Vector2& screen) const {
  engine::Camera* camera = MainCamera.Get();
  if (!camera) return engine::Vector3(0.0f, 0.0f, 0.0f);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0.0f)), hit)) {
    return hit.point;
  }
  return engine::Vector3(0.0f, 0.0f, 0.0f);
}

void MapCameraController::OnDragStart(const Gesture& g) {
  if (g.touchCount != 1) return;
  m_inPinch = false;
  TouchGestures::SetEnablePinch(false);
  m_touchBeginPos = GroundPoint(g.position);
}

void MapCameraController::OnDrag(const Gesture& g) {
  if (g.touchCount != 1 || m_inPinch) return;
  engine::Transform* root = CameraRoot.Get();
  if (!root) return;
  const engine::Vector3 p = GroundPoint(g.position);
  const engine::Vector3 moved =
      root->LocalPosition() + engine::Vector3(m_touchBeginPos.x - p.x, 0.0f, m_touchBeginPos.z - p.z);
  root->SetLocalPosition(ClampToArea(moved, Area));
}

void MapCameraController::OnDragEnd(const Gesture& /*g*/) {
  TouchGestures::SetEnablePinch(true);
  if (WorldMapController* world = WorldMapController::Instance) world->FixPosition();
}

void MapCameraController::OnPinch(const Gesture& g) {
  m_inPinch = true;
  engine::Camera* camera = MainCamera.Get();
  if (!camera) return;
  const float dt = engine::Time::DeltaTime();
  if (camera->orthographic()) {
    const float size = camera->orthographicSize();
    camera->SetOrthographicSize(std::clamp(size - size * g.deltaPinch * ZoomSpeed * dt, ZoomMin, ZoomMax));
  } else if (engine::Transform* zoom = ZoomRoot.Get()) {
    engine::Vector3 local = zoom->LocalPosition();
    local.z = std::clamp(local.z + g.deltaPinch * ZoomSpeed * dt, ZoomMin, ZoomMax);
    zoom->SetLocalPosition(local);
  }
}

void MapCameraController::OnSimpleTap(const Gesture& g) {
  if (g.touchCount > 1) return;
  engine::Camera* camera = MainCamera.Get();
  if (!camera) return;
  const engine::Vector3 p = GroundPoint(g.position);
  if (camera->orthographicSize() > MinimapZoom) {
    if (engine::Transform* root = CameraRoot.Get()) {
      engine::TweenPackage::Move(root->gameObject(), engine::Vector3(p.x, 0.0f, p.z), kFlyTime);
    }
    engine::TweenPackage::Value(camera->gameObject(), camera->orthographicSize(), m_defaultSize, kFlyTime)
        .SetOnUpdate([cam = engine::Ref<engine::Camera>(camera)](float size) {
          if (engine::Camera* c = cam.Get()) c->SetOrthographicSize(size);
        });
    return;
  }
  const int x = CellOf(p.x);
  const int z = CellOf(p.z);
  if (WorldMapController* world = WorldMapController::Instance) {
    switch (ClickType) {
      case ClickActionType::SelectTerritoryBuilding:
        if (TerritoryManager* territory = world->config.TerritoryMgr.Get()) territory->SelectBuilding(1, x, z);
        break;
      case ClickActionType::ItemVisibleSwitch: world->SetItemVisible(x, z, false); break;
      case ClickActionType::None: break;
    }
    return;
  }
  if (gardenSetItem) gardenSetItem(x, z, 1, 1, 0);
}

bool MapCameraController::SetItemOnLoadedGarden(int x, int z, int w, int h, int itemType) {
  GardenMapController* garden = GardenMapController::Instance;
  if (!garden) return false;
  garden->SetItem(x, z, w, h, itemType);
  return true;
}

}  // namespace Lumora::GameFramework
