#include "ui/UIDragEventPass.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serializer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace Lumora::GameFramework {

using engine::PointerEventData;

void UIDragEventPass::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  int direction = static_cast<int>(m_direction);
  s.Field("m_direction", direction);
  m_direction = direction == 1 ? Direction::Vertical : Direction::Horizontal;
  s.Field("m_dragObj", m_dragObj);
  s.Field("isLimitAngle", isLimitAngle);
  s.Field("angleLimit", angleLimit);
  s.Field("hideAnyDrag", hideAnyDrag);
  s.Field("ignoreDragObj", ignoreDragObj);
  s.Field("onlyFirstFinger", onlyFirstFinger);
}

void UIDragEventPass::OnEnable() {
  if (!m_dragObj) RefreshDragObjInParent();
}

void UIDragEventPass::RefreshDragObjInParent() {
  m_dragObj = nullptr;
  for (engine::Transform* t = transform(); t; t = t->Parent()) {
    auto* mark = t->gameObject()->GetComponent<UIDragEventPassMark>();
    if (mark && mark->isActiveAndEnabled()) {
      m_dragObj = t->gameObject();
      return;
    }
  }
}

bool UIDragEventPass::BelongsToDragObject(const engine::Vector2& d) const {
  constexpr float kDegrees = 180.0f / 3.1415927f;
  // The movement along the drag object's axis and across it.
  const float along = m_direction == Direction::Vertical ? d.y : d.x;
  const float across = m_direction == Direction::Vertical ? d.x : d.y;
  if (!isLimitAngle) return std::fabs(along) >= std::fabs(across);
  if (along == 0.0f) return across == 0.0f;
  return std::atan(std::fabs(across / along)) * kDegrees < angleLimit;
}

void UIDragEventPass::OnPointerDown(PointerEventData& e) {
  if (Dropped(e, false)) return;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerDownHandler>(m_startObj.Get(), e,
                                                                       &engine::IPointerDownHandler::OnPointerDown);
}

void UIDragEventPass::OnPointerUp(PointerEventData& e) {
  if (Dropped(e, false)) return;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerUpHandler>(m_startObj.Get(), e,
                                                                     &engine::IPointerUpHandler::OnPointerUp);
}

void UIDragEventPass::OnBeginDrag(PointerEventData& e) {
  if (Dropped(e, true)) return;
  if (!m_dragObj) RefreshDragObjInParent();
  m_isDragObj = !ignoreDragObj && BelongsToDragObject(e.delta);
  engine::GameObject* target = m_dragObj.Get();
  if (!m_isDragObj || !target) {
    if (engine::Transform* parent = transform()->Parent()) target = parent->gameObject();
  }
  m_startObj = target;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IBeginDragHandler>(target, e, &engine::IBeginDragHandler::OnBeginDrag);
}

void UIDragEventPass::OnDrag(PointerEventData& e) {
  if (Dropped(e, true)) return;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IDragHandler>(m_startObj.Get(), e, &engine::IDragHandler::OnDrag);
}

void UIDragEventPass::OnEndDrag(PointerEventData& e) {
  if (Dropped(e, true)) return;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IEndDragHandler>(m_startObj.Get(), e,
                                                                   &engine::IEndDragHandler::OnEndDrag);
}

void WeakGuideListener::Update() {
  if (engine::Input::touchCount() == 0 || engine::Input::GetTouch(0).phase != engine::TouchPhase::Began) return;
  engine::EventSystem* system = engine::EventSystem::current();
  engine::GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
  if (Target && selected == Target.Get()) return;
  if (OnTouchDown) {
    const auto callback = OnTouchDown;  // it may replace itself
    callback();
  }
}

}  // namespace Lumora::GameFramework
