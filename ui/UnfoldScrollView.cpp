/*
 * Moves the content by steering the base class's velocity. The end of a drag or a press picks a
 * target through AutoMove, and LateUpdate renews the velocity until the base class has brought it
 * to zero, which counts as arrival. A new drag or SetFold cancels the movement.
 */
#include "ui/UnfoldScrollView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serializer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

void UnfoldScrollView::Transfer(engine::Serializer& s) {
  engine::ScrollRect::Transfer(s);
  s.Field("m_isLTR", m_isLTR);
  s.Field("m_offsetBoundary", m_offsetBoundary);
  s.Field("m_autoSpeed", m_autoSpeed);
}

// Left to right, target 0 gives -m_autoSpeed and target 1 +m_autoSpeed; right to left swaps the
// signs.
engine::Vector2 UnfoldScrollView::AutoVelocity() const {
  const bool negative = (m_isLTR && m_autoTarget == 0.0f) || (!m_isLTR && m_autoTarget == 1.0f);
  return engine::Vector2(negative ? -m_autoSpeed : m_autoSpeed, 0.0f);
}

void UnfoldScrollView::AutoMove(float target) {
  if (m_isAuto && m_autoTarget == target) return;
  m_isAuto = true;
  m_autoTarget = target;
  SetVelocity(AutoVelocity());
}

void UnfoldScrollView::StopAuto() {
  m_isAuto = false;
  SetVelocity(engine::Vector2::Zero());
}

void UnfoldScrollView::SetFold() {
  StopAuto();
  SetNormalizedPosition(m_isLTR ? engine::Vector2(1.0f, 0.0f) : engine::Vector2(0.0f, 0.0f));
}

void UnfoldScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
  // Stopped before the base class takes over, so the automatic movement doesn't pull against the
  // finger.
  StopAuto();
  engine::ScrollRect::OnBeginDrag(eventData);
}

void UnfoldScrollView::OnEndDrag(engine::PointerEventData& eventData) {
  engine::ScrollRect::OnEndDrag(eventData);
  engine::RectTransform* rt = content();
  if (!rt || !viewRect()) return;
  const float vx = velocity().x;
  const bool awayFromStart = m_isLTR ? vx > 0.0f : vx < 0.0f;
  // Target 1 needs both direction and distance. Left to right with a boundary of 100, velocity
  // +200 at x -150 goes to 1; at x -60 it goes to 0.
  const bool far = std::fabs(rt->anchoredPosition().x) > m_offsetBoundary;
  AutoMove(awayFromStart && far ? 1.0f : 0.0f);
}

engine::Canvas* UnfoldScrollView::FindCanvas() {
  // The canvas found is cached and reused while it exists; otherwise the search climbs from this
  // object and skips disabled canvases.
  if (engine::Canvas* c = m_canvas.Get()) return c;
  for (engine::Transform* t = transform(); t; t = t->Parent()) {
    std::vector<engine::Canvas*> canvases;
    t->gameObject()->GetComponents(canvases);
    for (engine::Canvas* c : canvases) {
      if (c->isActiveAndEnabled()) {
        m_canvas = c;
        return c;
      }
    }
  }
  return nullptr;
}

void UnfoldScrollView::CheckPress() {
  engine::RectTransform* rt = content();
  engine::RectTransform* view = viewRect();
  if (!rt || !view) return;
  engine::Canvas* canvas = FindCanvas();
  // An overlay canvas has screen-space coordinates, so the conversion takes a null camera.
  const engine::Camera* camera =
      canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, engine::Input::mousePosition(), camera,
                                                                       local)) {
    return;
  }
  const engine::Rect r = rt->rect();
  if (!r.Contains(local)) {
    AutoMove(0.0f);
    return;
  }
  // Distance from the content's trailing edge. Left to right with content from 0 to 1000 and a
  // view 300 wide, a press at 800 is 200 away and starts the move; one at 600 is 400 away and
  // changes nothing.
  const float distance = m_isLTR ? r.XMax() - local.x : local.x - r.XMin();
  if (distance <= view->rect().width) AutoMove(0.0f);
}

void UnfoldScrollView::LateUpdate() {
  if (engine::Input::GetMouseButtonDown(0)) CheckPress();
  if (m_isAuto) {
    if (velocity() != engine::Vector2::Zero()) {
      // Restoring full speed before the base update cancels its slowing, which keeps the pace
      // constant.
      SetVelocity(AutoVelocity());
    } else {
      m_isAuto = false;
    }
  }
  engine::ScrollRect::LateUpdate();
}

}  // namespace Lumora::GameFramework
