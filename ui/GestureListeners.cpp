#include "ui/GestureListeners.h"

#include <algorithm>
#include <cmath>

#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace Lumora::GameFramework {

using engine::Vector2;

// --- BackFingerGestureListener ---------------------------------------------

void BackFingerGestureListener::Transfer(engine::Serializer& s) {
  s.Field("maxAngle", maxAngle);
  s.Field("Left_Transform", Left_Transform);
  s.Field("Right_Transform", Right_Transform);
}

void BackFingerGestureListener::Start() {
  if (GameConfig::gameData) UICamera = GameConfig::gameData->UICamera;
}

bool BackFingerGestureListener::IsStartGestture(const std::vector<engine::Ref<engine::RectTransform>>& rects,
                                                const Vector2& point) const {
  for (const auto& rect : rects) {
    if (rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect.Get(), point, UICamera.Get())) return true;
  }
  return false;
}

float BackFingerGestureListener::Angle(const Vector2& v, const Vector2& r) {
  const float lengths = std::sqrt(v.SqrMagnitude() * r.SqrMagnitude());
  if (lengths < 1e-15f) return 0.0f;
  const float cosine = std::clamp((v.x * r.x + v.y * r.y) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

void BackFingerGestureListener::Update() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch t = engine::Input::GetTouch(0);
  if (t.phase == engine::TouchPhase::Began && backFingerGestureType == BackFingerGestureType::None) {
    startPosition = t.position;
    if (IsStartGestture(Left_Transform, t.position)) {
      backFingerGestureType = BackFingerGestureType::Left;
    } else if (IsStartGestture(Right_Transform, t.position)) {
      backFingerGestureType = BackFingerGestureType::Right;
    } else {
      return;
    }
  }
  // A cancelled touch leaves the gesture armed: the next ended one is judged.
  if (t.phase != engine::TouchPhase::Ended || backFingerGestureType == BackFingerGestureType::None) return;
  endPosition = t.position;
  const Vector2 v = startPosition - endPosition;
  Vector2 r;
  if (backFingerGestureType == BackFingerGestureType::Right && startPosition.x > endPosition.x) {
    r = Vector2(1.0f, 0.0f);
  } else if (backFingerGestureType == BackFingerGestureType::Left && startPosition.x < endPosition.x) {
    r = Vector2(-1.0f, 0.0f);
  } else {
    backFingerGestureType = BackFingerGestureType::None;
    return;
  }
  backFingerGestureType = BackFingerGestureType::None;
  if (!(Angle(v, r) < maxAngle)) return;
  // A callback may destroy this listener, its list with it: the rest are not called.
  const engine::Ref<BackFingerGestureListener> self(this);
  OnBackFingerGesture.InvokeWhile([&self] { return static_cast<bool>(self); });
}

// --- UIPinchListener ---------------------------------------------------------

void UIPinchListener::AddPinch(engine::Component* component, PinchEventDelegate f) {
  if (auto* l = Get<UIPinchListener>(component)) {
    l->onPinch = std::move(f);
    l->m_RectTransform = dynamic_cast<engine::RectTransform*>(l->transform());
  }
}

void UIPinchListener::AddClick(engine::Component* component, BaseEventDelegate f) {
  if (auto* l = Get<UIPinchListener>(component)) l->onClick = std::move(f);
}

void UIPinchListener::AddDrag(engine::Component* component, BaseEventDelegate f) {
  if (auto* l = Get<UIPinchListener>(component)) l->onDrag = std::move(f);
}

void UIPinchListener::AddBeginDrag(engine::Component* component, BaseEventDelegate f) {
  if (auto* l = Get<UIPinchListener>(component)) l->onBeginDrag = std::move(f);
}

void UIPinchListener::AddEndDrag(engine::Component* component, BaseEventDelegate f) {
  if (auto* l = Get<UIPinchListener>(component)) l->onEndDrag = std::move(f);
}

void UIPinchListener::RemoveClick(engine::Component* component, const BaseEventDelegate& f) {
  auto* l = Get<UIPinchListener>(component);
  if (l && cobalt::lua::SameDelegate(l->onClick, f)) l->onClick = nullptr;
}

void UIPinchListener::RemoveAll(engine::Component* component) {
  auto* l = Get<UIPinchListener>(component);
  if (!l) return;
  l->onPinch = nullptr;
  l->onClick = nullptr;
  l->onBeginDrag = nullptr;
  l->onDrag = nullptr;
  l->onEndDrag = nullptr;
  engine::Object::DestroyImmediate(l);
}

// Each callback is called through a copy: RemoveAll from inside one destroys
// the listener, its callbacks with it, while the copy runs on. Nothing of the
// listener is touched after a call.

void UIPinchListener::OnPointerClick(engine::PointerEventData& eventData) {
  if (const auto call = onClick) call(transform(), &eventData);
}

void UIPinchListener::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isPunching) return;
  if (const auto call = onBeginDrag) call(transform(), &eventData);
}

void UIPinchListener::OnDrag(engine::PointerEventData& eventData) {
  if (isPunching) return;
  if (const auto call = onDrag) call(transform(), &eventData);
}

void UIPinchListener::OnEndDrag(engine::PointerEventData& eventData) {
  if (const auto call = onEndDrag) call(transform(), &eventData);
}

bool UIPinchListener::InRect(const Vector2& screen) const {
  if (!m_RectTransform) return false;
  const engine::Camera* camera = GameConfig::gameData ? GameConfig::gameData->UICamera.Get() : nullptr;
  return engine::RectTransformUtility::RectangleContainsScreenPoint(m_RectTransform.Get(), screen, camera);
}

void UIPinchListener::Update() {
  if (!onPinch || engine::Input::touchCount() != 2) return;
  const engine::Touch t1 = engine::Input::GetTouch(0);
  const engine::Touch t2 = engine::Input::GetTouch(1);
  using engine::TouchPhase;
  if (t2.phase == TouchPhase::Began) {
    if (InRect(t1.position) && InRect(t2.position)) {
      oldTouch1 = t1.position;
      oldTouch2 = t2.position;
      isPunching = true;
    }
    return;
  }
  if (t1.phase == TouchPhase::Ended || t2.phase == TouchPhase::Ended) {
    isPunching = false;
    return;
  }
  if (!isPunching) return;
  const float offset = (t1.position - t2.position).Magnitude() - (oldTouch1 - oldTouch2).Magnitude();
  oldTouch1 = t1.position;
  oldTouch2 = t2.position;
  const auto call = onPinch;
  call(offset);
}

// --- CircleGestureHelper -----------------------------------------------------

int CircleGestureHelper::DirectionCode(const Vector2& p, const Vector2& q) {
  const float dx = p.x - q.x;
  const float dy = p.y - q.y;
  const float a = std::asin(dy / std::sqrt(dx * dx + dy * dy)) * 57.29578f;
  int quadrant = 3;
  if (p.x <= q.x && p.y >= q.y) {
    quadrant = 1;
  } else if (p.x <= q.x && p.y < q.y) {
    quadrant = 4;
  } else if (p.x > q.x && p.y >= q.y) {
    quadrant = 2;
  }
  switch (quadrant) {
    case 1: return a <= 22.5f ? 1 : a <= 67.5f ? 8 : 7;
    case 2: return a <= 22.5f ? 5 : a <= 67.5f ? 6 : 7;
    case 3: return a <= -67.5f ? 3 : a <= -22.5f ? 4 : 5;
    default: return a <= -67.5f ? 3 : a <= -22.5f ? 2 : 1;
  }
}

bool CircleGestureHelper::IsCircleCodes(const std::vector<int>& d) {
  const size_t n = d.size();
  if (n < 8) return false;
  // Breaks: neighbours that are not one step apart in the direction's sense.
  std::vector<bool> down(n - 1), up(n - 1);
  int j = 0, l = 0;
  for (size_t k = 0; k + 1 < n; ++k) {
    down[k] = d[k] - d[k + 1] != 1;
    up[k] = d[k + 1] - d[k] != 1;
    j += down[k] ? 1 : 0;
    l += up[k] ? 1 : 0;
  }
  int i = 0, m = 0;
  for (size_t k = 1; k + 1 < n; ++k) {
    i += down[k - 1] && down[k] ? 1 : 0;
    m += up[k - 1] && up[k] ? 1 : 0;
  }
  return (j <= 2 && i == 0) || (l <= 2 && m == 0);
}

void CircleGestureHelper::Motion() {
  arrMotion.clear();
  if (swipeDatas.empty()) return;
  arrMotion.push_back(swipeDatas.front());
  for (const Vector2& p : swipeDatas) {
    if ((p - arrMotion.back()).Magnitude() > kThinPixels) arrMotion.push_back(p);
  }
  swipeDatas = arrMotion;
  dirsArr.clear();
  for (size_t k = 0; k + 1 < arrMotion.size(); ++k) {
    dirsArr.push_back(static_cast<float>(DirectionCode(arrMotion[k], arrMotion[k + 1])));
  }
  // Runs of one direction count once.
  ints.clear();
  for (float code : dirsArr) {
    const int c = static_cast<int>(code);
    if (ints.empty() || ints.back() != c) ints.push_back(c);
  }
  isCircle = IsCircleCodes(ints);
}

// --- InteractiveSlide --------------------------------------------------------

// Called through copies, as a callback may clear or replace itself.

void InteractiveSlide::OnBeginDrag(engine::PointerEventData& eventData) {
  if (const auto call = onBeginDrag) call(&eventData);
}

void InteractiveSlide::OnDrag(engine::PointerEventData& eventData) {
  const auto call = onDrag;
  if (!call) return;
  const Vector2 press = eventData.pointerPressRaycast.screenPosition;
  const Vector2 d = eventData.pointerCurrentRaycast.screenPosition - press;
  const float length = d.Magnitude();
  const Vector2 dir = length > 1e-5f ? Vector2(d.x / length, d.y / length) : Vector2::Zero();
  call(length, dir.x, dir.y, eventData.position.x, eventData.position.y, press.x, press.y);
}

void InteractiveSlide::OnEndDrag(engine::PointerEventData& eventData) {
  const auto call = onSlideEnd;
  if (!call) return;
  const Vector2 d = eventData.pointerCurrentRaycast.screenPosition - eventData.pointerPressRaycast.screenPosition;
  call(d.Magnitude(), std::atan2(d.y, d.x) / 3.1415927f * 180.0f);
}

// --- SimulateSwipeController -------------------------------------------------

void SimulateSwipeController::Transfer(engine::Serializer& s) {
  s.Field("swipeDuration", swipeDuration);
  s.Field("swipePixelX", swipePixelX);
  s.Field("screenStartPos", screenStartPos);
}

void SimulateSwipeController::Awake() {
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system) {
    Debuger::LogError("场景中未找到EventSystem，请添加后再使用！");
    return;
  }
  _fakeEventData = std::make_unique<engine::PointerEventData>(system);
}

void SimulateSwipeController::OnDestroy() { StopSwipe(); }

// The drag handlers run scripts, which may destroy this controller (or its
// object) at once, its event data with it: after each Execute the swipe
// checks self and stops quietly once the controller is gone.

void SimulateSwipeController::StartSwipe(float total) {
  // A restart drops the running swipe without its end drag.
  if (m_routine.State()) StopCoroutine(m_routine);
  const engine::Ref<SimulateSwipeController> self(this);
  engine::RoutineHandle started = StartCoroutine(Swipe(total));  // its first step runs here
  if (self) m_routine = std::move(started);
}

engine::Routine SimulateSwipeController::Swipe(float total) {
  if (!_fakeEventData) co_return;
  const engine::Ref<SimulateSwipeController> self(this);
  engine::PointerEventData& e = *_fakeEventData;
  _isSwiping = true;
  e.pointerId = -1;
  e.pressPosition = screenStartPos;
  e.position = screenStartPos;
  e.delta = Vector2::Zero();
  _lastFramePos = screenStartPos;
  engine::ExecuteEvents::Execute<engine::IBeginDragHandler>(gameObject(), e, &engine::IBeginDragHandler::OnBeginDrag);
  if (!self) co_return;
  float timer = 0.0f;
  while (timer < swipeDuration && _isSwiping) {
    timer += engine::Time::DeltaTime();
    const float t = std::clamp(timer / swipeDuration, 0.0f, 1.0f);
    e.position = Vector2(screenStartPos.x + total * t, screenStartPos.y);
    e.delta = e.position - _lastFramePos;
    _lastFramePos = e.position;
    engine::ExecuteEvents::Execute<engine::IDragHandler>(gameObject(), e, &engine::IDragHandler::OnDrag);
    if (!self) co_return;
    co_yield nullptr;
  }
  if (timer >= swipeDuration && _isSwiping) {
    e.position = Vector2(screenStartPos.x + total, screenStartPos.y);
    e.delta = e.position - _lastFramePos;
    engine::ExecuteEvents::Execute<engine::IEndDragHandler>(gameObject(), e, &engine::IEndDragHandler::OnEndDrag);
    if (!self) co_return;
  }
  _isSwiping = false;
}

void SimulateSwipeController::StopSwipe() {
  if (m_routine.State()) StopCoroutine(m_routine);
  m_routine = {};
  if (_isSwiping && _fakeEventData && engine::EventSystem::current()) {
    const engine::Ref<SimulateSwipeController> self(this);
    engine::PointerEventData& e = *_fakeEventData;
    e.delta = e.position - _lastFramePos;
    engine::ExecuteEvents::Execute<engine::IEndDragHandler>(gameObject(), e, &engine::IEndDragHandler::OnEndDrag);
    if (!self) return;
  }
  _isSwiping = false;
}

}  // namespace Lumora::GameFramework
