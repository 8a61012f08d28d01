/*
 * Switches scene components by level of detail and scales others with the camera zoom. Components
 * add themselves to a registry in Start, receive its current value at once, and later get each new
 * value the registry is given; OnDestroy takes them out. The registries hold plain pointers keyed
 * by the game object's instance id, so a component must unregister before it dies. MapLodObject
 * shows or hides its object, MapLodCamera swaps culling masks, and the scale components set the
 * local scale.
 */
#include "worldmap/world/MapLod.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Lumora::GameFramework {

const MapLodRange MapLodRange::FULL{MapLodType::Lod_0, MapLodType::Lod_5};

// Expects ascending sizes. With {5, 8, 12}, size 8 gives level 1, 8.5 gives 2 and 13 gives 3.
int32_t MapLodLevelOf(const std::vector<int32_t>& lodSizes, float size) {
  for (size_t i = 0; i < lodSizes.size(); ++i) {
    if (size <= static_cast<float>(lodSizes[i])) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(lodSizes.size());
}

// --- MapLodObjectManager ------------------------------------------------------

void MapLodObjectManager::GetZoomRangeFromLodRange(int32_t lodMin, int32_t lodMax, int32_t& zoomMin,
                                                   int32_t& zoomMax) const {
  zoomMin = 0;
  zoomMax = 0;
  if (m_setting) m_setting->GetZoomRangeFromLodRange(lodMin, lodMax, zoomMin, zoomMax);
}

void MapLodObjectManager::GetScaleRangeFromLodRange(int32_t lodMin, int32_t lodMax, float& scaleMin,
                                                    float& scaleMax) const {
  scaleMin = 0.0f;
  scaleMax = 0.0f;
  if (m_setting) m_setting->GetScaleRangeFromLodRange(lodMin, lodMax, scaleMin, scaleMax);
}

void MapLodObjectManager::SetCurrentLod(MapLodType lod) {
  // Stored before the loop, so a component that registers or reads the level during the pass
  // already gets the new one.
  m_currentLod = lod;
  // A component may unregister itself (or others) while it switches.
  std::vector<int64_t> ids;
  ids.reserve(m_items.size());
  for (const auto& entry : m_items) ids.push_back(entry.first);
  for (const int64_t id : ids) {
    // Looked up again for each id, because an earlier switch may have removed the entry.
    auto it = m_items.find(id);
    if (it != m_items.end()) it->second->SetCurrentLod(lod);
  }
}

void MapLodObjectManager::AddItem(MapLodBase* item) {
  if (!item || !item->gameObject()) return;
  // One component per game object: a second one on the same object is not registered and receives
  // no levels from here.
  if (!m_items.emplace(item->gameObject()->InstanceId(), item).second) return;
  item->SetCurrentLod(m_currentLod);
}

void MapLodObjectManager::RemoveItem(MapLodBase* item) {
  if (!item || !item->gameObject()) return;
  auto it = m_items.find(item->gameObject()->InstanceId());
  // The pointer is compared too, so a component that was turned away by AddItem cannot remove the
  // one that holds the slot.
  if (it != m_items.end() && it->second == item) m_items.erase(it);
}

// --- MapLodObject ---------------------------------------------------------------

void MapLodObject::Transfer(engine::Serializer& s) {
  MapLodBase::Transfer(s);
  s.Field("range", range);
  s.Field("showHideType", showHideType);
  s.Field("hideLocalPosOffSet", hideLocalPosOffSet);
}

void MapLodObject::Start() { MapLodObjectManager::Instance().AddItem(this); }

void MapLodObject::OnDestroy() {
  // Asks whether the registry still exists first, since it may be gone before the scene's
  // components are.
  if (MapLodObjectManager::Exists()) MapLodObjectManager::Instance().RemoveItem(this);
}

// Call it while the object is shown: the type is replaced without undoing a hide, which
// SetShowHideType does.
void MapLodObject::Init(int32_t minRange, int32_t maxRange, int32_t showHideType_) {
  range = {static_cast<MapLodType>(minRange), static_cast<MapLodType>(maxRange)};
  showHideType = static_cast<MapLodShowHideType>(showHideType_);
  SetCurrentLod(MapLodObjectManager::Instance().GetCurrentLod());
}

void MapLodObject::SetLodRange(int32_t minRange, int32_t maxRange) {
  range = {static_cast<MapLodType>(minRange), static_cast<MapLodType>(maxRange)};
  SetCurrentLod(MapLodObjectManager::Instance().GetCurrentLod());
}

void MapLodObject::SetShowHideType(int32_t showHideType_) {
  const auto type = static_cast<MapLodShowHideType>(showHideType_);
  if (type == showHideType) return;
  // The saved vector holds a scale or a position depending on the type, so it must be put back
  // under the old type before the type changes.
  if (!mIsShow) SetActive(true);
  showHideType = type;
  SetCurrentLod(MapLodObjectManager::Instance().GetCurrentLod());
}

void MapLodObject::SetCurrentLod(MapLodType lod) { SetActive(range.Contains(lod)); }

void MapLodObject::SetActive(bool isShow) {
  // Repeated calls must stop here. A second hide under Scale would save the zero scale as the one
  // to restore, and the object would stay invisible.
  if (isShow == mIsShow) return;
  Apply(isShow);
  mIsShow = isShow;
}

void MapLodObject::Apply(bool isShow) {
  engine::GameObject* go = gameObject();
  if (!go) return;
  engine::Transform* t = go->transform();
  switch (showHideType) {
    case MapLodShowHideType::Active:
      // Deactivating does not unregister the component, so the registry can still reach it and
      // switch the object on again.
      go->SetActive(isShow);
      break;
    case MapLodShowHideType::Scale:
      if (isShow) {
        t->SetLocalScale(mLastVec3);
      } else {
        mLastVec3 = t->LocalScale();
        t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
      }
      break;
    case MapLodShowHideType::Position:
      if (isShow) {
        // Restores the saved position instead of subtracting the offset, which with floats near
        // 100000 could lose fine digits. A move made while hidden is overwritten.
        t->SetLocalPosition(mLastVec3);
      } else {
        mLastVec3 = t->LocalPosition();
        t->SetLocalPosition(mLastVec3 + hideLocalPosOffSet);
      }
      break;
    case MapLodShowHideType::Canvas:
      if (!mCanvas) mCanvas = go->GetComponent<engine::Canvas>();
      if (mCanvas) mCanvas->SetEnabled(isShow);
      break;
    case MapLodShowHideType::CanvasGroup:
      if (!mCanvasGroup) mCanvasGroup = go->GetComponent<engine::CanvasGroup>();
      if (mCanvasGroup) {
        mCanvasGroup->alpha = isShow ? 1.0f : 0.0f;
        // Alpha alone would leave an invisible group catching input.
        mCanvasGroup->blocksRaycasts = isShow;
      }
      break;
    case MapLodShowHideType::Camera:
      if (!mCamera) mCamera = go->GetComponent<engine::Camera>();
      if (mCamera) mCamera->SetEnabled(isShow);
      break;
  }
}

void MapLodObject::GetZoomRange(int32_t& zoomMin, int32_t& zoomMax) const {
  MapLodObjectManager::Instance().GetZoomRangeFromLodRange(static_cast<int32_t>(range.min),
                                                           static_cast<int32_t>(range.max), zoomMin, zoomMax);
}

void MapLodObject::GetScaleRange(float& scaleMin, float& scaleMax) const {
  MapLodObjectManager::Instance().GetScaleRangeFromLodRange(static_cast<int32_t>(range.min),
                                                            static_cast<int32_t>(range.max), scaleMin, scaleMax);
}

MapLodObject* MapLodObject::Get(const engine::GameObject* go) {
  return go ? go->GetComponent<MapLodObject>() : nullptr;
}

// An object without the component counts as visible at all levels, hence the full range.
MapLodRange MapLodObject::GetRange(const engine::GameObject* go) {
  const MapLodObject* o = Get(go);
  return o ? o->range : MapLodRange::FULL;
}

// The return value tells a missing component apart from a range that is really 0 to 0.
bool MapLodObject::GetZoomRange(const engine::GameObject* go, int32_t& zoomMin, int32_t& zoomMax) {
  zoomMin = 0;
  zoomMax = 0;
  const MapLodObject* o = Get(go);
  if (!o) return false;
  o->GetZoomRange(zoomMin, zoomMax);
  return true;
}

// --- MapLodCamera ---------------------------------------------------------------

void MapLodCamera::Transfer(engine::Serializer& s) {
  MapLodBase::Transfer(s);
  s.Field("range", range);
  s.Field("mask", mask);
}

// The camera must be found before Start, because registering applies the current level
// immediately.
void MapLodCamera::Awake() { mCamera = GetComponent<engine::Camera>(); }

void MapLodCamera::Start() { MapLodObjectManager::Instance().AddItem(this); }

void MapLodCamera::OnDestroy() {
  if (MapLodObjectManager::Exists()) MapLodObjectManager::Instance().RemoveItem(this);
}

// range and mask are parallel lists, and the first range holding the level wins. With ranges [0,
// 1] and [2, 5], going from level 0 to 1 changes nothing, while level 2 sets mask[1]. A level
// outside all ranges keeps the previous mask.
void MapLodCamera::SetCurrentLod(MapLodType lod) {
  for (size_t i = 0; i < range.size(); ++i) {
    if (!range[i].Contains(lod)) continue;
    const auto index = static_cast<int32_t>(i);
    if (index != curIndex) {
      if (mCamera && i < mask.size()) mCamera->SetCullingMask(mask[i]);
      curIndex = index;
    }
    return;
  }
}

// --- scale registries -------------------------------------------------------------

void MapScaleObjectManager::SetScale(float scale) {
  m_scale = scale;
  // Iterates over a copy so that components may register or unregister during the pass. The copied
  // pointers are not looked up again, so no component may be destroyed before it ends.
  for (const auto& entry : std::map<int64_t, MapScaleObject*>(m_items)) entry.second->SetScale(scale);
}

void MapScaleObjectManager::AddItem(MapScaleObject* item) {
  if (!item || !item->gameObject()) return;
  if (!m_items.emplace(item->gameObject()->InstanceId(), item).second) return;
  // The stored scale is 0 until the first SetScale, so an active object registered earlier is
  // shrunk to nothing until then.
  item->SetScale(m_scale);
}

void MapScaleObjectManager::RemoveItem(MapScaleObject* item) {
  if (!item || !item->gameObject()) return;
  auto it = m_items.find(item->gameObject()->InstanceId());
  if (it != m_items.end() && it->second == item) m_items.erase(it);
}

void MapScaleObject::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ScaleFactor", ScaleFactor);
  s.Field("MaxScale", MaxScale);
}

void MapScaleObject::Start() { MapScaleObjectManager::Instance().AddItem(this); }

void MapScaleObject::OnDestroy() {
  if (MapScaleObjectManager::Exists()) MapScaleObjectManager::Instance().RemoveItem(this);
}

void MapScaleObject::SetScale(float scale) {
  // An inactive object misses this value and does not catch up on activation; the next SetScale
  // reaches it.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  // Capped from above only: factor 1.5 at scale 4 gives 6, while at scale 80 the product 120
  // becomes the default limit 100.
  const float s = std::min(ScaleFactor * scale, MaxScale);
  transform()->SetLocalScale(engine::Vector3(s, s, s));
}

void MapScaleUIManager::SetScale(float size) {
  m_size = size;
  for (const auto& entry : std::map<int64_t, MapScaleUI*>(m_items)) entry.second->SetSize(size);
}

void MapScaleUIManager::AddItem(MapScaleUI* item) {
  if (!item || !item->gameObject()) return;
  if (!m_items.emplace(item->gameObject()->InstanceId(), item).second) return;
  item->SetSize(m_size);
}

void MapScaleUIManager::RemoveItem(MapScaleUI* item) {
  if (!item || !item->gameObject()) return;
  auto it = m_items.find(item->gameObject()->InstanceId());
  if (it != m_items.end() && it->second == item) m_items.erase(it);
}

void MapScaleUI::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("StartCameraSize", StartCameraSize);
  s.Field("EndCameraSize", EndCameraSize);
  s.Field("minScale", minScale);
  s.Field("MaxScale", MaxScale);
}

void MapScaleUI::Start() { MapScaleUIManager::Instance().AddItem(this); }

void MapScaleUI::OnDestroy() {
  if (MapScaleUIManager::Exists()) MapScaleUIManager::Instance().RemoveItem(this);
}

// Interpolates linearly between the two camera sizes. With the defaults, size 6.5 lies halfway
// from 5 to 8 and gives 1.5; sizes up to 5 give 1 and from 8 on give 2.
float MapScaleUI::ScaleOf(float size) const {
  const float span = EndCameraSize - StartCameraSize;
  float t = 0.0f;
  // A zero span would divide by zero, and std::clamp is undefined with reversed bounds, so both
  // cases become a step at StartCameraSize.
  if (span > 0.0f) {
    t = (std::clamp(size, StartCameraSize, EndCameraSize) - StartCameraSize) / span;
  } else {
    t = size < StartCameraSize ? 0.0f : 1.0f;
  }
  return minScale + (MaxScale - minScale) * t;
}

void MapScaleUI::SetSize(float size) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  const float s = ScaleOf(size);
  // Only x and y follow the zoom; z keeps whatever _Scale holds.
  _Scale.x = s;
  _Scale.y = s;
  transform()->SetLocalScale(_Scale);
}

// Same curve as the base class, but applied to z as well, so depth grows with the zoom.
void MapScale3DUI::SetSize(float size) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  const float s = ScaleOf(size);
  _Scale = engine::Vector3(s, s, s);
  transform()->SetLocalScale(_Scale);
}

}  // namespace Lumora::GameFramework
