// Scene-wide registries that turn single-finger touches on physics colliders
// (world objects, not UI) into press-down, click and press-up callbacks:
// ClickListener2D picks 2D colliders at the touch point, ClickListener3D
// casts a ray through the mouse position (which follows the first touch).
// The first instance of each class to wake is the only one that works; at
// most one callback per object and kind, the first registration stays. A
// callback may destroy the listener at once: the touch ends there.
#pragma once

#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/UIEventBase.h"

namespace Lumora::GameFramework {

// The registrations of one kind: an object and its callback.
class TouchRegistrations {
 public:
  // Ignored when the object already has one.
  void Add(engine::GameObject* go, UIEventBase::EventDelegate f);
  void Remove(const engine::GameObject* go);
  // The object's callback, or null.
  const UIEventBase::EventDelegate* Find(const engine::GameObject* go) const;
  // Calls the object's callback when it has one; a callback error is logged.
  void Call(engine::GameObject* go, const engine::Vector2& point) const;

 private:
  std::vector<std::pair<engine::Ref<engine::GameObject>, UIEventBase::EventDelegate>> m_entries;
};

// Whether the current event system finds a UI raycast target under the
// mouse position; with none it logs "EventSystem.current == null".
bool IsPointerOverUI();

template <typename Self>
class TouchClickListener : public engine::Behaviour {
 public:
  static Self* Instance() { return s_instance.Get(); }

  static void AddClick(engine::GameObject* go, UIEventBase::EventDelegate f) {
    if (Self* i = Instance()) i->onClickEvents.Add(go, std::move(f));
  }
  static void AddPressDown(engine::GameObject* go, UIEventBase::EventDelegate f) {
    if (Self* i = Instance()) i->onPressDownEvents.Add(go, std::move(f));
  }
  static void AddPressUp(engine::GameObject* go, UIEventBase::EventDelegate f) {
    if (Self* i = Instance()) i->onPressUpEvents.Add(go, std::move(f));
  }
  static void RemoveClick(engine::GameObject* go, const UIEventBase::EventDelegate&) {
    if (Self* i = Instance()) i->onClickEvents.Remove(go);
  }
  static void RemovePressDown(engine::GameObject* go, const UIEventBase::EventDelegate&) {
    if (Self* i = Instance()) i->onPressDownEvents.Remove(go);
  }
  static void RemovePressUp(engine::GameObject* go, const UIEventBase::EventDelegate&) {
    if (Self* i = Instance()) i->onPressUpEvents.Remove(go);
  }
  static bool IsPointerOverGameObject() { return IsPointerOverUI(); }
  // No instance, as a new process starts.
  static void ResetInstance() { s_instance = nullptr; }

  engine::Ref<engine::Camera> m_Camera;
  TouchRegistrations onClickEvents;
  TouchRegistrations onPressDownEvents;
  TouchRegistrations onPressUpEvents;
  engine::Ref<engine::GameObject> mPressDownTarget;

 protected:
  void Awake() override {
    if (Instance()) return;  // a later one stays inert
    s_instance = static_cast<Self*>(this);
    m_Camera = GetComponent<engine::Camera>();
  }
  bool IsInstance() const { return Instance() == this; }

 private:
  static inline engine::Ref<Self> s_instance;
};

class ClickListener2D : public TouchClickListener<ClickListener2D> {
 public:
  std::string TypeName() const override { return "ClickListener2D"; }

 protected:
  void Update() override;
};

class ClickListener3D : public TouchClickListener<ClickListener3D> {
 public:
  std::string TypeName() const override { return "ClickListener3D"; }

  // Removes the object's callbacks of all three kinds.
  static void RemoveAll(engine::GameObject* go);

  engine::Vector2 mPressDownPos;
  float mClickLimitDis = 0.2f;

 protected:
  void Update() override;
};

}  // namespace Lumora::GameFramework
