// Event pass-through for nested scrolling areas and a soft-guide observer:
//   UIDragEventPass      hands its element's press, release and drag events
//                        to the nearest marked ancestor (the drag object) or
//                        to the parent, by the drag's starting direction;
//   UIDragEventPassMark  marks an object as a drag object;
//   WeakGuideListener    reports every touch that starts while the selected
//                        object is not its target.
// Main thread, inside the event system's dispatch or the frame update.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventData.h"
#include "ui/UIEventBase.h"

namespace Lumora::GameFramework {

class UIDragEventPassMark : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIDragEventPassMark"; }
};

class UIDragEventPass : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  enum class Direction { Horizontal = 0, Vertical = 1 };

  std::string TypeName() const override { return "UIDragEventPass"; }
  void Transfer(engine::Serializer& s) override;

  // m_dragObj = the nearest active mark at or above this object, or none.
  void RefreshDragObjInParent();
  // Whether a drag starting with this movement belongs to the drag object.
  bool BelongsToDragObject(const engine::Vector2& delta) const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  Direction m_direction = Direction::Horizontal;
  engine::Ref<engine::GameObject> m_dragObj;
  bool m_isDragObj = false;
  engine::Ref<engine::GameObject> m_startObj;
  bool isLimitAngle = false;
  float angleLimit = 20.0f;
  bool hideAnyDrag = false;
  bool ignoreDragObj = false;
  bool onlyFirstFinger = false;

 protected:
  void OnEnable() override;

 private:
  bool Dropped(const engine::PointerEventData& e, bool drag) const {
    return (onlyFirstFinger && e.pointerId > 0) || (drag && hideAnyDrag);
  }
};

class WeakGuideListener : public UIEventBase {
 public:
  std::string TypeName() const override { return "WeakGuideListener"; }

  void SetEnable(bool value) { SetEnabled(value); }
  void SetOnTouch(std::function<void()> action) { OnTouchDown = std::move(action); }
  void SetTarget(engine::GameObject* target) { Target = target; }
  void SetTargetNull() { Target = nullptr; }

  std::function<void()> OnTouchDown;
  engine::Ref<engine::GameObject> Target;

 protected:
  void Update() override;
};

}  // namespace Lumora::GameFramework
