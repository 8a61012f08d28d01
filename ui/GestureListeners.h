// Small gesture recognisers over raw touches and drags:
//   BackFingerGestureListener  the edge swipe-back: one finger starting in a
//                              left or right edge region, lifted after moving
//                              inwards close enough to horizontal
//   UIPinchListener            a two-finger pinch inside a UI rectangle, with
//                              click and drag callbacks that pause while it runs
//   CircleGestureHelper        whether a finger path is a circle, from its run
//                              of eight compass directions
//   InteractiveSlide           a drag as distance, direction and positions from
//                              the press point; its end as distance and angle
//   SimulateSwipeController    plays a horizontal swipe to the drag handlers of
//                              its own object, one drag step per frame
// Touch positions are screen pixels, origin bottom left. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "luabind/Delegate.h"
#include "ui/UIEventBase.h"

namespace Lumora::GameFramework {

class BackFingerGestureListener : public UIEventBase {
 public:
  enum class BackFingerGestureType : int { None = -1, Left = 0, Right = 1 };
  using Action = std::function<void()>;

  std::string TypeName() const override { return "BackFingerGestureListener"; }
  void Transfer(engine::Serializer& s) override;

  float maxAngle = 30.0f;
  engine::Ref<engine::Camera> UICamera;
  cobalt::lua::Multicast<void()> OnBackFingerGesture;
  std::vector<engine::Ref<engine::RectTransform>> Left_Transform;
  std::vector<engine::Ref<engine::RectTransform>> Right_Transform;

  void AddOnBackFingerGesture(Action action) { OnBackFingerGesture.Add(std::move(action)); }
  void RemoveOnBackFingerGesture(const Action& action) { OnBackFingerGesture.Remove(action); }
  void ClearOnBackFingerGesture() { OnBackFingerGesture.Clear(); }
  void SetEnable(bool on) { SetEnabled(on); }
  // Whether one of the rectangles holds the point, seen through UICamera.
  bool IsStartGestture(const std::vector<engine::Ref<engine::RectTransform>>& rects,
                       const engine::Vector2& point) const;

  BackFingerGestureType backFingerGestureType = BackFingerGestureType::None;
  engine::Vector2 startPosition;
  engine::Vector2 endPosition;

  // The angle between v and r in degrees; 0 for a vanishing product of lengths.
  static float Angle(const engine::Vector2& v, const engine::Vector2& r);

 protected:
  void Start() override;
  void Update() override;
};

class UIPinchListener : public UIEventBase,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  using PinchEventDelegate = std::function<void(float)>;

  std::string TypeName() const override { return "UIPinchListener"; }

  // Each replaces the listener's callback (adding the listener when missing).
  static void AddPinch(engine::Component* component, PinchEventDelegate f);
  static void AddClick(engine::Component* component, BaseEventDelegate f);
  static void AddDrag(engine::Component* component, BaseEventDelegate f);
  static void AddBeginDrag(engine::Component* component, BaseEventDelegate f);
  static void AddEndDrag(engine::Component* component, BaseEventDelegate f);
  static void RemoveClick(engine::Component* component, const BaseEventDelegate& f);
  // Empties the callbacks and destroys the listener at once.
  static void RemoveAll(engine::Component* component);

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  PinchEventDelegate onPinch;
  engine::Vector2 oldTouch1;
  engine::Vector2 oldTouch2;
  engine::Ref<engine::RectTransform> m_RectTransform;
  bool isPunching = false;
  BaseEventDelegate onClick;
  BaseEventDelegate onBeginDrag;
  BaseEventDelegate onDrag;
  BaseEventDelegate onEndDrag;

 protected:
  void Update() override;

 private:
  bool InRect(const engine::Vector2& screen) const;
};

class CircleGestureHelper {
 public:
  // Starts a new path.
  void Init() { swipeDatas.clear(); }
  // Judges swipeDatas; the verdict is isCircle (kept when the path is empty).
  void Motion();

  // The direction code (1 right, 2 up-right, ... 8 down-right) of a move from p to q.
  static int DirectionCode(const engine::Vector2& p, const engine::Vector2& q);
  // The judgement over collapsed codes.
  static bool IsCircleCodes(const std::vector<int>& codes);

  std::vector<engine::Vector2> swipeDatas;
  std::vector<engine::Vector2> arrMotion;
  std::vector<int> ints;
  bool isCircle = false;
  std::vector<float> dirsArr;

  static constexpr float kThinPixels = 10.0f;
};

class InteractiveSlide : public engine::Behaviour,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
 public:
  std::string TypeName() const override { return "InteractiveSlide"; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // (distance, angle in degrees counter-clockwise from rightwards)
  std::function<void(float, float)> onSlideEnd;
  // (distance, direction x, y, position x, y, press x, y)
  std::function<void(float, float, float, float, float, float, float)> onDrag;
  std::function<void(engine::PointerEventData*)> onBeginDrag;
};

class SimulateSwipeController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SimulateSwipeController"; }
  void Transfer(engine::Serializer& s) override;

  float swipeDuration = 0.3f;
  float swipePixelX = 100.0f;
  engine::Vector2 screenStartPos{400.0f, 300.0f};

  void SwipeRightToLeft() { StartSwipe(-swipePixelX); }
  void SwipeLeftToRight() { StartSwipe(swipePixelX); }
  void StopSwipe();
  bool GetIsSwiping() const { return _isSwiping; }

  std::unique_ptr<engine::PointerEventData> _fakeEventData;
  engine::Vector2 _lastFramePos;
  bool _isSwiping = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartSwipe(float total);
  engine::Routine Swipe(float total);
  engine::RoutineHandle m_routine;
};

}  // namespace Lumora::GameFramework
