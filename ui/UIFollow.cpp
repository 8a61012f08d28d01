/*
 * Places UI elements over world objects in four separate ways. The manager and CityUIFollow both
 * project through UIFollowProject and use UIFollowMoved to avoid needless projections, whereas
 * WorldUIFollow copies a position on every update and UIFollowModelController projects through two
 * cameras in LateUpdate. Each manager step checks the camera first and then walks the items with
 * that result. CityUIFollow instances instead share static camera state, refreshed by the first
 * following instance to update in a frame and read by the rest.
 */
#include "ui/UIFollow.h"

#include <cmath>

#include "core/GameConfig.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

using engine::Camera;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

engine::Vector2 UIFollowProject(const Vector3& world, const engine::Canvas& canvas) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  const Camera* camera = canvas.worldCamera();
  // The same camera serves both steps: it turns the world point into a screen point, then maps
  // that point back onto the canvas rectangle.
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, world);
  Vector2 local;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas.rectTransform(), screen, camera, local);
  return local;
}

// Compares each axis alone, not the distance: with a threshold of 0.01, a shift of (0.009, 0.009,
// 0) is about 0.0127 long but does not count.
bool UIFollowMoved(const Vector3& a, const Vector3& b, float threshold) {
  return std::fabs(a.x - b.x) >= threshold || std::fabs(a.y - b.y) >= threshold || std::fabs(a.z - b.z) >= threshold;
}

// ---------------------------------------------------------------- CityUIFollowManager

CityUIFollowManager* CityUIFollowManager::Instance() {
  if (CityUIFollowManager* m = _instance.Get()) return m;
  engine::GameObject* go = engine::GameObject::Create("CityUIFollowManager");
  CityUIFollowManager* created = go->AddComponent<CityUIFollowManager>();
  // Awake registered it unless the object was created inactive.
  if (!_instance.Get()) _instance = created;
  return created;
}

CityUIFollowManager* CityUIFollowManager::TryGetInstance() { return _instance.Get(); }

void CityUIFollowManager::Awake() {
  _items.reserve(128);
  // A second manager destroys its whole game object, including whatever else sits on it, and
  // leaves the registered one in place.
  if (CityUIFollowManager* other = _instance.Get(); other && other != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  _instance = this;
}

void CityUIFollowManager::OnDestroy() {
  // A duplicate that is being destroyed must not unregister the manager in use.
  if (_instance.Get() == this) _instance.Reset();
}

engine::Camera* CityUIFollowManager::SharedCamera() const { return _sharedCamera.Get(); }

int64_t CityUIFollowManager::AddItem(engine::RectTransform* rect, engine::Transform* target, engine::Canvas* canvas,
                                     const Vector3& offset, bool isFollow) {
  if (!rect || !canvas) return 0;
  UIFollowItem item;
  item.Id = rect->InstanceId();
  item.Rect = rect;
  item.Target = target;
  item.Canvas = canvas;
  // With isFollow set but no target, the item is still listed but not followed; it is placed at
  // the offset taken as a world point, since LastTargetPos is then zero.
  item.IsFollow = isFollow && target;
  item.Offset = offset;
  item.LastTargetPos = target ? target->Position() : Vector3::Zero();
  Place(item);
  // No check is made for a rectangle already listed, so adding it twice gives two items with one
  // id. A nonzero return does not mean the item was kept: without isFollow it is only placed.
  if (isFollow) _items.push_back(std::move(item));
  return rect->InstanceId();
}

bool CityUIFollowManager::RemoveItem(int64_t id) {
  // Searches from the end so that, among items sharing an id, the latest added is the one removed;
  // GetItemById picks the same one.
  for (size_t i = _items.size(); i-- > 0;) {
    if (_items[i].Id == id) {
      _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

CityUIFollowManager::UIFollowItem* CityUIFollowManager::GetItemById(int64_t id) {
  for (size_t i = _items.size(); i-- > 0;) {
    if (_items[i].Id == id) return &_items[i];
  }
  return nullptr;
}

void CityUIFollowManager::SetOffset(int64_t id, float x, float y, float z) {
  UIFollowItem* item = GetItemById(id);
  if (!item) return;
  // The new offset is combined with the stored LastTargetPos; the target itself is read again in
  // Step.
  item->Offset = {x, y, z};
  Place(*item);
}

void CityUIFollowManager::Clear() {
  _items.clear();
  // Dropping the camera makes the next step choose one again from the items then listed.
  _sharedCamera.Reset();
  _cameraDirty = true;
}

void CityUIFollowManager::Place(UIFollowItem& item) {
  engine::RectTransform* rect = item.Rect.Get();
  const engine::Canvas* canvas = item.Canvas.Get();
  if (!rect || !canvas) return;
  rect->SetAnchoredPosition(UIFollowProject(item.LastTargetPos + item.Offset, *canvas));
  ++m_placements;
}

bool CityUIFollowManager::CheckCamera() {
  Camera* camera = _sharedCamera.Get();
  if (!camera) {
    // Takes the world camera of the latest item whose rectangle and canvas still exist and whose
    // canvas has one; the main camera is the fallback.
    for (size_t i = _items.size(); i-- > 0 && !camera;) {
      const UIFollowItem& item = _items[i];
      const engine::Canvas* canvas = item.Canvas.Get();
      if (!item.Rect.Get() || !canvas) continue;
      camera = canvas->worldCamera();
    }
    if (!camera) camera = Camera::main();
    _sharedCamera = camera;
    // A newly chosen camera has no earlier state to compare with, so everything counts as moved.
    // While no camera is found, this branch runs again on each step and keeps the flag set.
    _cameraDirty = true;
    if (camera) {
      _cameraFov = camera->fieldOfView();
      _cameraPos = camera->transform()->Position();
    }
    return _cameraDirty;
  }
  _cameraDirty = false;
  if (std::fabs(camera->fieldOfView() - _cameraFov) >= MIN_OFFSET) {
    _cameraFov = camera->fieldOfView();
    _cameraDirty = true;
  }
  const Vector3 pos = camera->transform()->Position();
  // The baseline changes only when the threshold is reached, so slow drift adds up: at 0.004 per
  // frame the third frame differs by 0.012 and marks the camera dirty.
  if (UIFollowMoved(pos, _cameraPos, MIN_OFFSET)) {
    _cameraPos = pos;
    _cameraDirty = true;
  }
  return _cameraDirty;
}

void CityUIFollowManager::Step() {
  const bool dirty = CheckCamera();
  // Walking backwards lets an erase shift only items already visited, so none is skipped. The item
  // reference is invalid after the erase, hence the immediate continue.
  for (size_t i = _items.size(); i-- > 0;) {
    UIFollowItem& item = _items[i];
    engine::RectTransform* rect = item.Rect.Get();
    if (!rect || !item.Canvas.Get()) {
      _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!item.IsFollow || !rect->gameObject()->activeInHierarchy()) continue;
    const engine::Transform* target = item.Target.Get();
    if (!target) {
      // The target is gone: the element stays where it was last placed.
      item.IsFollow = false;
      continue;
    }
    const Vector3 pos = target->Position();
    if (dirty || UIFollowMoved(pos, item.LastTargetPos, MIN_OFFSET)) {
      // Stored only when the item is placed, so small target movements accumulate against the last
      // placed position instead of being lost.
      item.LastTargetPos = pos;
      Place(item);
    }
  }
  ItemCount = static_cast<int>(_items.size());
}

// ---------------------------------------------------------------- CityUIFollow

void CityUIFollow::ResetStatics() {
  // Since -1 matches no real frame number, the next following instance to update runs the camera
  // check.
  camera_frame = -1;
  camera_dirty = false;
  camera_field = 0.0f;
  camera_pos = Vector3::Zero();
  update_ui = false;
}

void CityUIFollow::Init(engine::Transform* target, engine::Canvas* canvas, bool isFollow, float x, float y,
                        float z) {
  m_rectTrans = dynamic_cast<engine::RectTransform*>(transform());
  m_followTarget = target;
  m_canvas = canvas;
  // Stored before SetOffset, which places the element at once and, when not yet following, relies
  // on this position alone.
  if (target) m_followPos = target->Position();
  SetOffset(x, y, z);
  m_isFollow = target ? isFollow : false;
}

void CityUIFollow::SetOffset(float x, float y, float z) {
  m_offset = {x, y, z};
  Place(true);
}

void CityUIFollow::OnEnable() {
  m_Enable = true;
  // Place does nothing while the object is inactive, so a forced placement here catches up on
  // movement missed meanwhile.
  if (m_isFollow) Place(true);
}

void CityUIFollow::CheckCamera() {
  const int frame = engine::Time::FrameCount();
  // The first following instance in a frame does the check; later ones return here and use its
  // result. LateUpdate clears camera_dirty, so the flag has to be read during Update.
  if (frame == camera_frame) return;
  camera_frame = frame;
  update_ui = true;
  if (camera_dirty) return;
  const engine::Canvas* canvas = m_canvas.Get();
  const Camera* camera = canvas ? canvas->worldCamera() : nullptr;
  if (!camera) return;
  if (std::fabs(camera->fieldOfView() - camera_field) >= MIN_OFFSET) {
    camera_dirty = true;
    camera_field = camera->fieldOfView();
    return;
  }
  const Vector3 pos = camera->transform()->Position();
  if (UIFollowMoved(pos, camera_pos, MIN_OFFSET)) {
    camera_dirty = true;
    camera_pos = pos;
  }
}

void CityUIFollow::Update() {
  if (!m_isFollow) return;
  CheckCamera();
  if (update_ui) Place(camera_dirty);
}

void CityUIFollow::Place(bool forced) {
  if (!gameObject()->activeInHierarchy()) return;
  if (m_isFollow) {
    if (const engine::Transform* target = m_followTarget.Get()) {
      const Vector3 pos = target->Position();
      // A forced call skips the threshold because a camera change or new offset moves the
      // projection even when the target stands still. If the target is gone, the last m_followPos
      // is used.
      if (!forced && !UIFollowMoved(pos, m_followPos, MIN_OFFSET)) return;
      m_followPos = pos;
    }
  }
  const engine::Canvas* canvas = m_canvas.Get();
  engine::RectTransform* rect = m_rectTrans.Get();
  if (!canvas || !rect || !canvas->transform()) return;
  // Without a world camera there is no projection to follow.
  if (!canvas->worldCamera()) return;
  follow = m_followPos + m_offset;
  rect->SetAnchoredPosition(UIFollowProject(follow, *canvas));
}

// ---------------------------------------------------------------- WorldUIFollow

void WorldUIFollow::Init(engine::Transform* target, bool isFollow, float x, float y, float z) {
  Offset = {x, y, z};
  m_followTarget = target;
  m_rectTrans = transform();
  // Places once even when isFollow is false, so the element starts at its target and then stays
  // there.
  Place();
  m_isFollow = isFollow;
}

void WorldUIFollow::Update() {
  if (!m_isFollow) return;
  Place();
}

void WorldUIFollow::Place() {
  engine::Transform* self = m_rectTrans.Get();
  if (!self) self = transform();
  if (const engine::Transform* target = m_followTarget.Get()) self->SetPosition(target->Position() + Offset);
  // Runs after the world position is set, because that also changes local z; zeroing it puts the
  // element back in its parent's plane.
  if (m_isRestZ) {
    Vector3 local = self->LocalPosition();
    local.z = 0.0f;
    self->SetLocalPosition(local);
  }
}

// ---------------------------------------------------------------- UIFollowModelController

void UIFollowModelController::Active(engine::Transform* target_, const Vector3& offset_, Camera* targetCamera_,
                                     Camera* uiCamera_, engine::Canvas* targetCanvas_) {
  target = target_;
  offset = offset_;
  targetCamera = targetCamera_;
  uICamera = uiCamera_;
  targetCanvas = targetCanvas_;
  rect = targetCanvas_ ? dynamic_cast<engine::RectTransform*>(targetCanvas_->transform()) : nullptr;
  isActive = true;
}

void UIFollowModelController::LateUpdate() {
  if (!isActive) return;
  const engine::Transform* t = target.Get();
  const Camera* from = targetCamera.Get();
  const Camera* ui = uICamera.Get();
  const engine::Canvas* canvas = targetCanvas.Get();
  // Losing any of these switches the controller off for good, until Active or SetActive(true) is
  // called.
  if (!t || !from || !ui || !canvas) {
    isActive = false;
    return;
  }
  if (!rect.Get()) rect = dynamic_cast<engine::RectTransform*>(canvas->transform());
  const engine::RectTransform* space = rect.Get();
  if (!space) return;
  Vector3 world;
  if (worldOffset) {
    world = t->Position() + offset;
  } else {
    // For an offset of (0, 2, 0) this moves 2 units along the target's own up axis, so the point
    // tilts with the target; the branch above moves 2 along world y whatever the rotation.
    world = t->Position() + t->Forward() * offset.z + t->Right() * offset.x + t->Up() * offset.y;
  }
  // The screen point links the two cameras: the target's camera produces it and the UI camera maps
  // it onto the canvas.
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(from, world);
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(space, screen, ui, local)) local = Vector2::Zero();
  // The point is in the canvas rectangle's space but is written as a local position, so this
  // object's parent space must match that rectangle.
  transform()->SetLocalPosition({local.x, local.y, 0.0f});
}

// ---------------------------------------------------------------- scene settings

void WorldUIFollow::Transfer(engine::Serializer& s) {
  s.Field("Offset", Offset);
  s.Field("m_isRestZ", m_isRestZ);
}

void UIFollowModelController::Transfer(engine::Serializer& s) {
  s.Field("worldOffset", worldOffset);
  s.Field("offset", offset);
}

}  // namespace Lumora::GameFramework
