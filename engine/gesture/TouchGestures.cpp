/*
 * Turns the touch list of each update into gesture events. Update runs Recognise on the one live
 * driver, which handles the two-finger pinch first and then follows a single finger through
 * m_phase, from Idle to Pressed and on to Dragging, Swiping or LongTapping. Make fills each event
 * from the data stored when that finger went down, and the object picked then decides between drag
 * and swipe. After raising an event, Recognise touches its members again only if the driver still
 * lives.
 */
#include "engine/gesture/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Time.h"

namespace engine::gesture {

namespace {

Ref<TouchGestures>& Live() {
  static Ref<TouchGestures> live;
  return live;
}

bool Over(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

// Searches from the back and removes one match per call, so an owner that added two handlers needs
// two calls.
bool GestureEvent::RemoveLast(const std::function<bool(const Handler&)>& same) {
  for (size_t i = m_list.size(); i-- > 0;) {
    if (same(m_list[i])) {
      m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void GestureEvent::Invoke(const Gesture& g) const {
  if (m_list.empty()) return;
  // Handlers may add or remove handlers while this runs; the copy keeps the loop valid, and the
  // change counts from the next event.
  const auto list = m_list;
  for (const auto& h : list) h(g);
}

SwipeDirection SwipeDirectionOf(const Vector2& v) {
  if (v.x == 0.0f && v.y == 0.0f) return SwipeDirection::None;
  // Sectors of 45° centred on the eight directions, counter-clockwise from right.
  float deg = std::atan2(v.y, v.x) * 57.29578f;
  if (deg < 0.0f) deg += 360.0f;
  static constexpr SwipeDirection kSectors[8] = {SwipeDirection::Right,    SwipeDirection::UpRight,
                                                 SwipeDirection::Up,       SwipeDirection::UpLeft,
                                                 SwipeDirection::Left,     SwipeDirection::DownLeft,
                                                 SwipeDirection::Down,     SwipeDirection::DownRight};
  // Adding half a sector centres each one: 45° gives 67.5 / 45, so 1, UpRight. 350° gives about
  // 8.3, so 8, and the remainder brings it back to 0, Right.
  const int sector = static_cast<int>(std::floor((deg + 22.5f) / 45.0f)) % 8;
  return kSectors[sector];
}

void TouchGestures::ClearEvents() {
  // Each event that Recognise raises is listed; a new one has to be added here or its handlers
  // survive the clear.
  for (GestureEvent* e : {&On_TouchStart, &On_TouchUp, &On_Cancel, &On_SimpleTap, &On_LongTapStart, &On_LongTap,
                          &On_LongTapEnd, &On_DragStart, &On_Drag, &On_DragEnd, &On_SwipeStart, &On_Swipe,
                          &On_SwipeEnd, &On_Pinch, &On_PinchEnd}) {
    e->Clear();
  }
}

TouchGestures* TouchGestures::instance() { return Live().Get(); }

void TouchGestures::SetEnabled(bool on) {
  // Without a live driver the value is dropped, not kept for a later one; the setters below do the
  // same.
  if (auto* g = instance()) g->enable = on;
}
void TouchGestures::SetEnablePinch(bool on) {
  if (auto* g = instance()) g->enablePinch = on;
}
void TouchGestures::SetEnable2D(bool on) {
  if (auto* g = instance()) g->enable2D = on;
}
void TouchGestures::AddCamera(Camera* camera) {
  auto* g = instance();
  if (!g || !camera) return;
  for (const auto& c : g->pickCameras) {
    if (c.Get() == camera) return;
  }
  g->pickCameras.emplace_back(camera);
}
void TouchGestures::RemoveCamera(Camera* camera) {
  if (auto* g = instance()) std::erase_if(g->pickCameras, [camera](const Ref<Camera>& c) { return c.Get() == camera; });
}
void TouchGestures::Set3DPickableLayer(int mask) {
  if (auto* g = instance()) g->pickableLayers3D = mask;
}
void TouchGestures::Set2DPickableLayer(int mask) {
  if (auto* g = instance()) g->pickableLayers2D = mask;
}

void TouchGestures::Awake() {
  // One driver: a second one stays inert.
  if (!Live()) Live() = this;
}

void TouchGestures::OnDestroy() {
  // An inert second driver must not unset the live one. Nor does it take over when the live one
  // goes, since the slot is filled only in Awake.
  if (Live().Get() == this) Live() = nullptr;
}

void TouchGestures::Update() {
  if (Live().Get() == this && enable) Recognise();
}

GameObject* TouchGestures::Pick(const Vector2& screen) const {
  std::vector<Camera*> cameras;
  for (const auto& c : pickCameras) {
    if (c) cameras.push_back(c.Get());
  }
  // The main camera stands in only when no listed camera is left. Cameras are tried in order, and
  // for each the 3D hit comes before the 2D one.
  if (cameras.empty() && Camera::main()) cameras.push_back(Camera::main());
  const Vector3 point(screen.x, screen.y, 0.0f);
  for (Camera* camera : cameras) {
    RaycastHit hit;
    if (Physics::Raycast(camera->ScreenPointToRay(point), hit, std::numeric_limits<float>::infinity(),
                         pickableLayers3D) &&
        hit.collider) {
      return hit.collider->gameObject();
    }
    if (enable2D) {
      const Vector3 world = camera->ScreenToWorldPoint(point);
      if (Collider2D* c = Physics2D::OverlapPoint(Vector2(world.x, world.y), pickableLayers2D)) return c->gameObject();
    }
  }
  return nullptr;
}

Gesture TouchGestures::Make(const Vector2& position, const Vector2& delta, int touchCount) const {
  Gesture g;
  g.fingerIndex = m_fingerId;
  g.touchCount = touchCount;
  g.startPosition = m_start;
  g.position = position;
  g.deltaPosition = delta;
  g.actionTime = Time::UnscaledTime() - m_startTime;
  g.pickedObject = m_picked;
  g.swipeVector = position - m_start;
  g.swipeLength = g.swipeVector.Magnitude();
  g.swipe = SwipeDirectionOf(g.swipeVector);
  return g;
}

void TouchGestures::Recognise() {
  const std::vector<Touch>& touches = Input::touches();
  const int count = static_cast<int>(touches.size());
  // A handler may destroy this driver at once: then the event's other
  // handlers and the pass's later events are not raised, and nothing of it
  // is touched. raise answers whether it still lives.
  const Ref<TouchGestures> self(this);
  const auto alive = [&self] { return static_cast<bool>(self); };
  const auto raise = [&alive](const GestureEvent& e, const Gesture& g) {
    e.InvokeWhile(g, alive);
    return alive();
  };

  // Pinch: the first two fingers.
  if (enablePinch && count >= 2) {
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    const float d = (a.position - b.position).Magnitude();
    if (Over(a.phase) || Over(b.phase)) {
      if (m_pinching) {
        Gesture g = Make(a.position, a.deltaPosition, count);
        g.twoFingerDistance = d;
        if (!raise(On_PinchEnd, g)) return;
      }
      m_pinching = false;
    } else if (!m_pinching || a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
      // A new pair or a newly pressed finger only sets the base distance, so the jump is not
      // reported as a pinch. From a base of 200, a distance of 230 then gives a deltaPinch of 30
      // and becomes the next base.
      m_pinching = true;
      m_pinchDistance = d;
    } else if (d != m_pinchDistance) {
      Gesture g = Make(a.position, a.deltaPosition, count);
      g.deltaPinch = d - m_pinchDistance;
      g.twoFingerDistance = d;
      m_pinchDistance = d;
      if (!raise(On_Pinch, g)) return;
    }
  } else if (m_pinching) {
    // Reached when fewer than two fingers are left or pinching was switched off midway;
    // twoFingerDistance is not filled in.
    Gesture g = Make(count > 0 ? touches[0].position : m_start, Vector2::Zero(), count);
    m_pinching = false;
    if (!raise(On_PinchEnd, g)) return;
  }

  // One finger: the first one down, followed until it leaves.
  if (m_phase == Phase::Idle) {
    // Only a fresh press in the first slot starts a gesture, so a finger still down after the
    // followed one left is ignored.
    if (count == 0 || touches[0].phase != TouchPhase::Began) return;
    const Touch& t = touches[0];
    m_fingerId = t.fingerId;
    m_start = t.position;
    m_startTime = Time::UnscaledTime();
    m_picked = Pick(t.position);
    m_phase = Phase::Pressed;
    raise(On_TouchStart, Make(t.position, Vector2::Zero(), count));
    return;
  }
  auto it = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.fingerId == m_fingerId; });
  // The finger vanished without an Ended or Canceled phase; the state resets and no event is
  // raised for it.
  if (it == touches.end()) {
    m_phase = Phase::Idle;
    return;
  }
  const Touch& t = *it;
  const Gesture g = Make(t.position, t.deltaPosition, count);
  if (t.phase == TouchPhase::Canceled) {
    m_phase = Phase::Idle;
    raise(On_Cancel, g);
    return;
  }
  if (t.phase == TouchPhase::Ended) {
    // Kept because m_phase is reset before the handlers run.
    const Phase ended = m_phase;
    m_phase = Phase::Idle;
    const GestureEvent* end = nullptr;
    switch (ended) {
      case Phase::Pressed:
        // A press held long enough but released before an update turned it into a long tap raises
        // On_TouchUp alone.
        if (g.actionTime < GestureThresholds::kLongTapSeconds) end = &On_SimpleTap;
        break;
      case Phase::Dragging: end = &On_DragEnd; break;
      case Phase::Swiping: end = &On_SwipeEnd; break;
      case Phase::LongTapping: end = &On_LongTapEnd; break;
      case Phase::Idle: break;
    }
    if (end && !raise(*end, g)) return;
    raise(On_TouchUp, g);
    return;
  }
  const bool moving = t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f;
  switch (m_phase) {
    case Phase::Pressed:
      // Distance is tested before time, so a finger that has moved far enough drags or swipes
      // however long it was held. Once LongTapping, moving no longer changes the phase.
      if (g.swipeLength >= GestureThresholds::kSwipeStartPixels) {
        if (m_picked) {
          m_phase = Phase::Dragging;
          if (raise(On_DragStart, g)) raise(On_Drag, g);
        } else {
          m_phase = Phase::Swiping;
          if (raise(On_SwipeStart, g)) raise(On_Swipe, g);
        }
      } else if (g.actionTime >= GestureThresholds::kLongTapSeconds) {
        m_phase = Phase::LongTapping;
        raise(On_LongTapStart, g);
      }
      break;
    case Phase::Dragging:
      if (moving) raise(On_Drag, g);
      break;
    case Phase::Swiping:
      if (moving) raise(On_Swipe, g);
      break;
    // Raised on each update even for a resting finger, unlike drag and swipe.
    case Phase::LongTapping: raise(On_LongTap, g); break;
    case Phase::Idle: break;
  }
}

}  // namespace engine::gesture
