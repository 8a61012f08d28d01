// The gesture package: one driver component whose recogniser reads the
// engine's touch list every frame and raises fifteen events (finger down
// and up, cancel, simple tap, long tap start/progress/end, drag and swipe
// start/progress/end, pinch and pinch end), each with one gesture record.
// A touch that starts on a pickable object (3D colliders through the
// picking cameras, optionally 2D colliders) drags it; one that starts on
// nothing swipes. The events are static: subscriptions outlive drivers, and
// nothing is raised without an enabled driver. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
}

namespace engine::gesture {

enum class SwipeDirection : int {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  UpLeft = 5,
  UpRight = 6,
  DownLeft = 7,
  DownRight = 8,
  Other = 9,
};

// One finger as the recogniser follows it; screen pixels, origin bottom left.
struct Finger {
  int fingerIndex = 0;
  int touchCount = 0;
  Vector2 startPosition;
  Vector2 position;
  Vector2 deltaPosition;
  float actionTime = 0.0f;  // seconds since the finger went down
  Ref<GameObject> pickedObject;
};

struct Gesture : Finger {
  Vector2 swipeVector;  // position - startPosition
  SwipeDirection swipe = SwipeDirection::None;
  float swipeLength = 0.0f;
  float deltaPinch = 0.0f;  // change of the two fingers' distance, pixels
  float twoFingerDistance = 0.0f;
};

// An ordered callback list; a duplicate runs twice; invoking walks a copy.
// InvokeWhile stops before the next handler once alive() is false: for a
// raiser that a handler may destroy.
class GestureEvent {
 public:
  using Handler = std::function<void(const Gesture&)>;
  void Add(Handler h) {
    if (h) m_list.push_back(std::move(h));
  }
  // Removes the last handler the predicate matches.
  bool RemoveLast(const std::function<bool(const Handler&)>& same);
  void Clear() { m_list.clear(); }
  int Count() const { return static_cast<int>(m_list.size()); }
  void Invoke(const Gesture& g) const;
  template <typename Alive>
  void InvokeWhile(const Gesture& g, const Alive& alive) const {
    if (m_list.empty()) return;
    const auto list = m_list;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0 && !alive()) return;
      list[i](g);
    }
  }

 private:
  std::vector<Handler> m_list;
};

// The recogniser's thresholds.
struct GestureThresholds {
  static constexpr float kSwipeStartPixels = 8.0f;  // movement before a drag or swipe starts
  static constexpr float kLongTapSeconds = 1.0f;    // held still this long: a long tap
};

// The eight directions of a swipe vector, each a 45° sector around its axis;
// None for a zero vector.
SwipeDirection SwipeDirectionOf(const Vector2& v);

class TouchGestures : public Behaviour {
 public:
  std::string TypeName() const override { return "TouchGestures"; }

  static inline GestureEvent On_TouchStart;
  static inline GestureEvent On_TouchUp;
  static inline GestureEvent On_Cancel;
  static inline GestureEvent On_SimpleTap;
  static inline GestureEvent On_LongTapStart;
  static inline GestureEvent On_LongTap;
  static inline GestureEvent On_LongTapEnd;
  static inline GestureEvent On_DragStart;
  static inline GestureEvent On_Drag;
  static inline GestureEvent On_DragEnd;
  static inline GestureEvent On_SwipeStart;
  static inline GestureEvent On_Swipe;
  static inline GestureEvent On_SwipeEnd;
  static inline GestureEvent On_Pinch;
  static inline GestureEvent On_PinchEnd;
  static void ClearEvents();

  // The live driver; null when none.
  static TouchGestures* instance();

  // The switches.
  bool enable = true;
  bool enablePinch = true;
  bool enable2D = false;
  std::vector<Ref<Camera>> pickCameras;  // none: the main camera
  int pickableLayers3D = ~0;
  int pickableLayers2D = ~0;

  static void SetEnabled(bool on);
  static void SetEnablePinch(bool on);
  static void SetEnable2D(bool on);
  static void AddCamera(Camera* camera);
  static void RemoveCamera(Camera* camera);
  static void Set3DPickableLayer(int mask);
  static void Set2DPickableLayer(int mask);

  // One recogniser step over the current touches (what Update runs).
  void Recognise();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Phase { Idle, Pressed, Dragging, Swiping, LongTapping };
  GameObject* Pick(const Vector2& screen) const;
  Gesture Make(const Vector2& position, const Vector2& delta, int touchCount) const;

  Phase m_phase = Phase::Idle;
  int m_fingerId = -1;
  Vector2 m_start;
  float m_startTime = 0.0f;
  Ref<GameObject> m_picked;
  bool m_pinching = false;
  float m_pinchDistance = 0.0f;
};

}  // namespace engine::gesture
