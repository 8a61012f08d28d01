// A touch-driven camera for map test scenes, on the gesture package's drag,
// pinch and tap events: one finger drags the camera root over the ground
// (clamped to Area), two fingers zoom, and a tap either flies to the tapped
// point and zooms back to the start size (when zoomed out past
// MinimapZoom) or acts on the tapped cell of the world map or, without one,
// of the garden map. Ground points come from a 3D ray cast through the main
// camera; a miss reads as (0, 0, 0).
#pragma once

#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/gesture/GestureSubscription.h"
#include "engine/gesture/TouchGestures.h"

namespace Lumora::GameFramework {

class MapCameraController : public engine::Behaviour {
 public:
  enum class ClickActionType : int { None = 0, ItemVisibleSwitch = 1, SelectTerritoryBuilding = 2 };

  // The garden map's cells: sets the item channel of the w x h cells from
  // (x, z) to itemType (the garden's GardenMaskItemType value, None 0) and
  // returns true, or returns false when no garden map is loaded. By default
  // the loaded GardenMapController; tests put their own in its place.
  using GardenSetItem = std::function<bool(int x, int z, int w, int h, int itemType)>;
  static bool SetItemOnLoadedGarden(int x, int z, int w, int h, int itemType);
  static inline GardenSetItem gardenSetItem = &SetItemOnLoadedGarden;

  std::string TypeName() const override { return "MapCameraController"; }

  engine::Ref<engine::Transform> CameraRoot;
  engine::Ref<engine::Transform> ZoomRoot;
  engine::Ref<engine::Camera> MainCamera;
  float ZoomMin = 1.0f;
  float ZoomMax = 320.0f;
  float MinimapZoom = 10.0f;
  float ZoomSpeed = 1.0f;
  // The smallest x, the smallest z, the largest x and the largest z of CameraRoot.
  engine::Vector4 Area;
  ClickActionType ClickType = ClickActionType::None;

  static constexpr float kFlyTime = 0.5f;

  // The root position clamped to area; a range of 0 on either axis clamps nothing.
  static engine::Vector3 ClampToArea(const engine::Vector3& position, const engine::Vector4& area);
  // The cell a ground point lies in, truncated toward zero.
  static int CellOf(float coordinate) { return static_cast<int>(coordinate); }

  // The gesture handlers (what the events call).
  void OnDragStart(const engine::gesture::Gesture& g);
  void OnDrag(const engine::gesture::Gesture& g);
  void OnDragEnd(const engine::gesture::Gesture& g);
  void OnPinch(const engine::gesture::Gesture& g);
  void OnSimpleTap(const engine::gesture::Gesture& g);

  bool InPinch() const { return m_inPinch; }
  float DefaultSize() const { return m_defaultSize; }
  const engine::Vector3& TouchBeginPos() const { return m_touchBeginPos; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector3 GroundPoint(const engine::Vector2& screen) const;

  engine::Vector3 m_touchBeginPos;
  bool m_inPinch = false;
  float m_defaultSize = 0.0f;
  engine::gesture::GestureSubscription<MapCameraController> m_gestures;
};

}  // namespace Lumora::GameFramework
