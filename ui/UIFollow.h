// UI kept over world objects while the camera pans and zooms:
//   CityUIFollowManager  one scene component for any number of rectangles;
//                        repositions only what moved (the facade's road)
//   CityUIFollow         the same for the rectangle it sits on; all instances
//                        share one camera check per frame
//   WorldUIFollow        UI in world space copying a target's position
//   UIFollowModelController  a target seen by its own camera, placed in a
//                        canvas seen by another (a model shown over UI)
// A change counts when some coordinate moved by MIN_OFFSET (0.01) or more.
// Every reference is weak: a destroyed target stops its element where it is,
// a destroyed rectangle or canvas drops the item. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

// The world point as a local point of the canvas's own rectangle, seen
// through the canvas's world camera; (0, 0) before GameConfig is initialised.
engine::Vector2 UIFollowProject(const engine::Vector3& world, const engine::Canvas& canvas);

// True when some coordinate differs by at least threshold.
bool UIFollowMoved(const engine::Vector3& a, const engine::Vector3& b, float threshold);

class CityUIFollowManager : public engine::Behaviour {
 public:
  static constexpr float MIN_OFFSET = 0.01f;

  struct UIFollowItem {
    int64_t Id = 0;  // the rectangle's instance id
    engine::Ref<engine::RectTransform> Rect;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Canvas> Canvas;
    bool IsFollow = false;
    engine::Vector3 Offset;
    engine::Vector3 LastTargetPos;
  };

  std::string TypeName() const override { return "CityUIFollowManager"; }

  // The registered manager; else a new scene object "CityUIFollowManager"
  // carrying one. A manager that woke is registered unless another was first.
  static CityUIFollowManager* Instance();
  // The registered manager or null; never creates.
  static CityUIFollowManager* TryGetInstance();

  // 0 when rect or canvas is absent; else the rectangle's instance id. The
  // item is placed at once and kept only when isFollow.
  int64_t AddItem(engine::RectTransform* rect, engine::Transform* target, engine::Canvas* canvas,
                  const engine::Vector3& offset, bool isFollow);
  // The last item with that id; false when none.
  bool RemoveItem(int64_t id);
  // The last item with that id, or null; valid until the list changes.
  UIFollowItem* GetItemById(int64_t id);
  // Sets the last such item's offset and places it at once.
  void SetOffset(int64_t id, float x, float y, float z);
  void Clear();

  // The number of items after the last frame's update.
  int ItemCount = 0;
  bool CameraDirty() const { return _cameraDirty; }
  engine::Camera* SharedCamera() const;
  const std::vector<UIFollowItem>& Items() const { return _items; }
  // Placements done since start, for inspection and the benchmark.
  int64_t Placements() const { return m_placements; }

  // Runs one frame's work (the update calls it).
  void Step();

 protected:
  void Awake() override;
  void Update() override { Step(); }
  void OnDestroy() override;

 private:
  bool CheckCamera();
  void Place(UIFollowItem& item);

  static inline engine::Ref<CityUIFollowManager> _instance;

  std::vector<UIFollowItem> _items;
  engine::Ref<engine::Camera> _sharedCamera;
  float _cameraFov = 0.0f;
  engine::Vector3 _cameraPos;
  bool _cameraDirty = false;
  int64_t m_placements = 0;
};

class CityUIFollow : public engine::Behaviour {
 public:
  static constexpr float MIN_OFFSET = 0.01f;

  std::string TypeName() const override { return "CityUIFollow"; }

  void Init(engine::Transform* target, engine::Canvas* canvas, bool isFollow, float x, float y, float z);
  void SetFollow(bool status) { m_isFollow = status; }
  void Stop() { m_isFollow = false; }
  // Stores the offset and places the element at once.
  void SetOffset(float x, float y, float z);

  bool IsFollowing() const { return m_isFollow; }
  const engine::Vector3& Offset() const { return m_offset; }
  const engine::Vector3& FollowPoint() const { return follow; }

  // Shared by all instances: one camera check per frame.
  static inline int camera_frame = -1;
  static inline bool camera_dirty = false;
  static inline float camera_field = 0.0f;
  static inline engine::Vector3 camera_pos;
  static inline bool update_ui = false;
  static void ResetStatics();

 protected:
  void OnEnable() override;
  void OnDisable() override { m_Enable = false; }
  void Update() override;
  void LateUpdate() override { camera_dirty = false; }

 private:
  void CheckCamera();
  void Place(bool forced);

  engine::Ref<engine::RectTransform> m_rectTrans;
  engine::Ref<engine::Transform> m_followTarget;
  engine::Vector3 m_followPos;
  bool m_isFollow = false;
  engine::Vector3 m_offset;
  bool m_Enable = false;
  engine::Ref<engine::Canvas> m_canvas;
  engine::Vector3 follow;
};

class WorldUIFollow : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "WorldUIFollow"; }
  void Transfer(engine::Serializer& s) override;

  void Init(engine::Transform* target, bool isFollow, float x, float y, float z);
  void SetFollow(bool status) { m_isFollow = status; }
  void Stop() { m_isFollow = false; }
  // Applied at the next update.
  void SetOffset(float x, float y, float z) { Offset = {x, y, z}; }

  engine::Vector3 Offset;
  bool m_isRestZ = true;
  bool m_isFollow = false;
  engine::Ref<engine::Transform> m_followTarget;

 protected:
  void OnEnable() override { m_Enable = true; }
  void OnDisable() override { m_Enable = false; }
  void Update() override;

 private:
  void Place();

  engine::Ref<engine::Transform> m_rectTrans;
  bool m_Enable = false;
};

class UIFollowModelController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIFollowModelController"; }
  void Transfer(engine::Serializer& s) override;

  void Active(engine::Transform* target, const engine::Vector3& offset, engine::Camera* targetCamera,
              engine::Camera* uiCamera, engine::Canvas* targetCanvas);
  void SetActive(bool active) { isActive = active; }

  bool isActive = false;
  engine::Ref<engine::Transform> target;
  engine::Vector3 offset;
  // Offset in world axes; else along the target's own axes.
  bool worldOffset = false;
  engine::Ref<engine::Camera> targetCamera;
  engine::Ref<engine::Camera> uICamera;
  engine::Ref<engine::Canvas> targetCanvas;
  engine::Ref<engine::RectTransform> rect;

 protected:
  void LateUpdate() override;
};

}  // namespace Lumora::GameFramework
