#include "ui/UIScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

using engine::Vector3;

namespace {

Vector3 Scaled(float factor, float ratio, const Vector3& base) {
  const float s = factor + ratio;
  return {s * base.x, s * base.y, s * base.z};
}

engine::Transform* FirstChild(engine::Transform* t) { return t && t->ChildCount() > 0 ? t->GetChild(0) : nullptr; }

// Whether the factor moved enough; stores it when it did.
bool TakeFactor(const engine::Transform* rig, const engine::Transform* child, float initHeight, float& scale) {
  const float s = UIScaleFactor(*rig, *child, initHeight);
  if (std::fabs(scale - s) < UIScaleManager::Min) return false;
  scale = s;
  return true;
}

}  // namespace

float UIScaleFactor(const engine::Transform& rig, const engine::Transform& cameraChild, float initHeight) {
  return (rig.LocalPosition().z + cameraChild.LocalPosition().z) / initHeight;
}

// ---------------------------------------------------------------- UIScaleManager

void UIScaleManager::ResetStatics() {
  ScaleChange = false;
  Scale = 0.0f;
}

void UIScaleManager::Awake() {
  _instance = this;
  m_tran = transform();
  camera_tran = FirstChild(transform());
}

void UIScaleManager::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}

int64_t UIScaleManager::AddItem(engine::RectTransform* rect, const Vector3& baseScale, float ratio) {
  if (!rect) return 0;
  UIScaleItem item{rect->InstanceId(), rect, rect->gameObject(), baseScale, ratio};
  ScaleItem(item);
  _items.push_back(std::move(item));
  return rect->InstanceId();
}

bool UIScaleManager::RemoveItem(int64_t id) {
  for (size_t i = _items.size(); i-- > 0;) {
    if (_items[i].Id == id) {
      _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void UIScaleManager::SetScale(int64_t id, float x, float y, float z) {
  for (UIScaleItem& item : _items) {
    if (item.Id != id) continue;
    item.m_scale = {x, y, z};
    ScaleItem(item);
  }
}

void UIScaleManager::ScaleItem(const UIScaleItem& item) const {
  if (engine::RectTransform* rect = item.m_tran.Get()) rect->SetLocalScale(Scaled(Scale, item.ratio, item.m_scale));
}

void UIScaleManager::Update() {
  Count = static_cast<int>(_items.size());
  if (!camera_tran.Get()) camera_tran = FirstChild(transform());
  const engine::Transform* child = camera_tran.Get();
  if (!child) return;
  ScaleChange = false;
  if (!TakeFactor(transform(), child, InitHeight, Scale)) return;
  ScaleChange = true;
  for (size_t i = _items.size(); i-- > 0;) {
    const UIScaleItem& item = _items[i];
    const engine::GameObject* go = item.gameObject.Get();
    if (go && go->activeInHierarchy()) ScaleItem(item);
  }
}

// ---------------------------------------------------------------- UIScaleCamera

void UIScaleCamera::ResetStatics() {
  ScaleChange = false;
  Scale = 0.0f;
}

void UIScaleCamera::Awake() {
  m_tran = transform();
  camera_tran = FirstChild(transform());
}

void UIScaleCamera::Update() {
  if (!camera_tran.Get()) camera_tran = FirstChild(transform());
  const engine::Transform* child = camera_tran.Get();
  if (!child) return;
  ScaleChange = TakeFactor(transform(), child, InitHeight, Scale);
}

// ---------------------------------------------------------------- UIScale

void UIScale::Start() {
  m_tran = transform();
  if (m_scale.SqrMagnitude() < 9.99999944e-11f) m_scale = transform()->LocalScale();
  ScaleSelf();
}

void UIScale::OnEnable() {
  isEnable = true;
  ScaleSelf();
}

void UIScale::Update() {
  if (isEnable && UIScaleCamera::ScaleChange) ScaleSelf();
}

void UIScale::ScaleSelf() {
  if (engine::Transform* t = m_tran.Get()) t->SetLocalScale(Scaled(UIScaleCamera::Scale, ratio, m_scale));
}

// ---------------------------------------------------------------- UISizeLimit

void UISizeLimit::LateUpdate() {
  if (!isInit) {
    isInit = true;
    mTran = dynamic_cast<engine::RectTransform*>(transform());
    if (const auto* group = GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) {
      offset = static_cast<float>(group->padding().left + group->padding().right);
    }
  }
  float width = 0.0f;
  for (const auto& text : texts) {
    if (const TextEx* t = text.Get()) width = std::max(width, t->preferredWidth());
  }
  for (const auto& group : groups) {
    if (const engine::LayoutGroup* g = group.Get()) width = std::max(width, g->preferredWidth());
  }
  width += offset;
  if (width < minWidth) {
    width = minWidth;
  } else if (width > maxWidth) {
    width = maxWidth;
  }
  engine::RectTransform* rect = mTran.Get();
  if (!rect || std::fabs(width - curWidth) <= std::numeric_limits<float>::denorm_min()) return;
  curWidth = width;
  rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// ---------------------------------------------------------------- scene settings

void UIScaleManager::Transfer(engine::Serializer& s) {
  s.Field("InitHeight", InitHeight);
}

void UIScaleCamera::Transfer(engine::Serializer& s) {
  s.Field("InitHeight", InitHeight);
}

void UIScale::Transfer(engine::Serializer& s) {
  s.Field("isEnable", isEnable);
  s.Field("m_scale", m_scale);
  s.Field("ratio", ratio);
}

void UISizeLimit::Transfer(engine::Serializer& s) {
  s.Field("groups", groups);
  s.Field("texts", texts);
  s.Field("minWidth", minWidth);
  s.Field("maxWidth", maxWidth);
}

}  // namespace Lumora::GameFramework
