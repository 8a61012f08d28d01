// The scripts' pointer listeners on UI elements:
//   PressListenerCore  press, release, long press, click acceptance, the
//                      hyperlink test (Lua event 905) and the pass-through;
//   ClickListener      the core plus begin drag, drag and end drag;
//   OnlyClickListener  the core alone: not a drag handler, so a drag that
//                      starts on it goes to a drag handler above it.
// Game time is the scaled time at the start of the frame. The click sound
// settings and the alpha mask are recorded only: nothing plays or applies
// them. A callback that destroys the listener at once (alone or with its
// object) ends the event there: no later callback, pass-through or state
// change follows. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ExecuteEvents.h"
#include "ui/UIEventBase.h"

namespace engine {
class Camera;
}

namespace Lumora::GameFramework {

class ImageEx;
class TextEx;

class PressListenerCore : public UIEventBase,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerClickHandler {
 public:
  // The engine's equality of 2D vectors: below this squared distance a
  // pointer has not moved.
  static constexpr float kSamePoint = 9.9999994e-11f;

  void Transfer(engine::Serializer& s) override;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  bool ForceClickPosition() const { return m_forceClickPosition; }
  void SetForceClickPosition(bool value) { m_forceClickPosition = value; }
  // Records the image and the main UI canvas's camera; no event path reads them.
  void RecordAlphaMask(ImageEx* image);
  // The alpha test for the recorded image at a screen point: opaque above
  // 0.1 in a bilinear sample of its sprite; every point passes without an
  // image. Kept for scripts; clicks are not filtered by it.
  bool AlphaMaskPasses(const engine::Vector2& screenPoint) const;
  // Whether a click would ask for its sound; no sound is played.
  bool WantsClickSound() const { return m_bClickSound && !m_clickSoundName.empty(); }

  bool isBlockEvent = true;
  engine::Ref<TextEx> m_textEx;
  BaseEventList onClick;
  BaseEventList onDoubleClick;  // nothing raises it
  BaseEventList onPointerDown;
  BaseEventList onPointerUp;
  LongPressList onPressAndHold;
  LongPressList onLongPressDown;
  LongPressList onLongPressUp;
  engine::Ref<engine::GameObject> m_EventTarget;
  engine::Ref<ImageEx> m_ImageMask;
  engine::Ref<engine::Camera> uiCamera;
  bool m_bIsPointerDown = false;
  bool m_bIsLongPress = false;
  float m_fDownTime = 0.0f;
  float m_fLastLongEventTime = 0.0f;
  float m_fLongPressJudgeTime = 0.6f;
  float m_fLongPressIntervalTime = 0.0f;
  std::vector<engine::RaycastResult> results;
  bool m_bClickSound = false;
  std::string m_clickSoundName = "common_sef_001";

 protected:
  PressListenerCore() = default;
  void Update() override;
  void OnDisable() override;

  // Hands the event to the first other object under the pointer (when not
  // blocking; that object's own handlers only), then to m_EventTarget.
  // False once a handler there destroyed this listener.
  template <typename Handler, typename Arg>
  bool PassEvent(engine::PointerEventData& eventData, void (Handler::*method)(Arg&));

 private:
  bool m_forceClickPosition = false;
};

class ClickListener : public PressListenerCore,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  std::string TypeName() const override { return "ClickListener"; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  BaseEventList onDrag;
  BaseEventList onBeginDrag;
  BaseEventList onEndDrag;

  // Static operations for scripts; component is any component of the target.
  static void AddClick(const engine::Component* component, BaseEventDelegate f, bool posForce);
  static void AddPointerDown(const engine::Component* component, BaseEventDelegate f);
  static void AddPointerUp(const engine::Component* component, BaseEventDelegate f);
  static void AddDrag(const engine::Component* component, BaseEventDelegate f);
  static void AddBeginDrag(const engine::Component* component, BaseEventDelegate f);
  static void AddEndDrag(const engine::Component* component, BaseEventDelegate f);
  // Each also sets both the judge time and the interval.
  static void AddPressAndHold(const engine::Component* component, LongPressHandler f, float longPressTime);
  static void AddLongPressDown(const engine::Component* component, LongPressHandler f, float longPressTime);
  static void AddLongPressUp(const engine::Component* component, LongPressHandler f, float longPressTime);
  static void SetLongPressTime(const engine::Component* component, float longPressTime, float interval);
  static void RemoveClick(const engine::Component* component, const BaseEventDelegate& f);
  static void RemovePointerDown(const engine::Component* component, const BaseEventDelegate& f);
  static void RemovePointerUp(const engine::Component* component, const BaseEventDelegate& f);
  static void AddEventTarget(const engine::Component* component, const engine::Component* target);
  static void RemoveEventTarget(const engine::Component* component);
  static void SetIsBlockEvent(const engine::Component* component, bool value);
  static void AddAlphaMask(ImageEx* image);
  // Empties the ten callback fields and destroys the listener at once (it
  // stays in memory to the end of the frame, so a caller inside one of its
  // own callbacks finishes safely).
  static void RemoveAll(const engine::Component* component);
};

class OnlyClickListener : public PressListenerCore {
 public:
  std::string TypeName() const override { return "OnlyClickListener"; }

  static void AddClick(const engine::Component* component, BaseEventDelegate f, bool posForce);
  static void AddPointerDown(const engine::Component* component, BaseEventDelegate f);
  static void AddPointerUp(const engine::Component* component, BaseEventDelegate f);
  static void AddPressAndHold(const engine::Component* component, LongPressHandler f, float longPressTime);
  static void AddLongPressDown(const engine::Component* component, LongPressHandler f, float longPressTime);
  static void AddLongPressUp(const engine::Component* component, LongPressHandler f, float longPressTime);
  static void SetLongPressTime(const engine::Component* component, float longPressTime, float interval);
  static void RemoveClick(const engine::Component* component, const BaseEventDelegate& f);
  static void RemovePointerDown(const engine::Component* component, const BaseEventDelegate& f);
  static void RemovePointerUp(const engine::Component* component, const BaseEventDelegate& f);
  static void AddEventTarget(const engine::Component* component, const engine::Component* target);
  static void SetIsBlockEvent(const engine::Component* component, bool value);
  static void AddAlphaMask(ImageEx* image);
  // Empties the seven callback fields and destroys the listener at once.
  static void RemoveAll(const engine::Component* component);
};

}  // namespace Lumora::GameFramework
