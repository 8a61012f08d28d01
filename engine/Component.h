// Components: the pieces attached to a scene object. Behaviour is the base of
// every component with a life cycle (awake, enable, start, update, late update,
// disable, destroy) and application callbacks.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Serializer;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return m_gameObject; }
  Transform* transform() const;

  // The component's type name as logs show it ("GameMain", "Loom").
  virtual std::string TypeName() const;

  // The serialized fields, read from or written to data (templates, scenes,
  // clones). Types with fields override it and call the base first.
  virtual void Transfer(Serializer& /*s*/) {}

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

 protected:
  Component() = default;
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* m_gameObject = nullptr;
};

// Per-frame passes a behaviour takes part in. The default Update and
// LateUpdate clear their bit when first called, so types that do not override
// them leave the pass after one frame.
enum BehaviourCallbacks : uint32_t {
  kCallbackUpdate = 1u << 0,
  kCallbackLateUpdate = 1u << 1,
};

class Behaviour : public Component {
 public:
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs the routine's first step now; later steps after each frame's updates.
  // The routine stops when it ends, when stopped, or when this component is
  // destroyed or its object deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { m_callbacks &= ~kCallbackUpdate; }
  virtual void LateUpdate() { m_callbacks &= ~kCallbackLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnLowMemory() {}

 private:
  friend class Component;
  friend class GameObject;
  friend class Engine;

  // Awake (once), then OnEnable when enabled and active; queues Start.
  void Activate();
  // OnDisable when OnEnable ran; leaves the per-frame passes.
  void Deactivate();
  // Disable, stop routines, OnDestroy (only for awoken behaviours).
  void TearDown();
  // Runs one callback; an exception ends only that callback, with a log line.
  template <typename F>
  void Invoke(const char* what, F&& callback) {
    try {
      callback();
    } catch (const std::exception& e) {
      ReportException(what, e.what());
    } catch (...) {
      ReportException(what, "unknown exception");
    }
  }
  void ReportException(const char* what, const char* message);

  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool m_startQueued = false;
  bool m_hasRoutines = false;
  bool m_destroyCalled = false;
  uint32_t m_callbacks = kCallbackUpdate | kCallbackLateUpdate;
  int32_t m_updateSlot = -1;
  int32_t m_lateUpdateSlot = -1;
};

}  // namespace engine
