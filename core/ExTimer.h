// Allocation-free timer lists: owners carry the links, counters and discard
// flag; ExTimer keeps three intrusive lists (time, frame, late frame) and is
// ticked by the engine every frame and late frame, during launch and game.
// The lists do not own their nodes: an owner removes its node (immediately)
// before the node dies.
#pragma once

#include <limits>
#include <string>

#include "core/ComponentSingleton.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

// A time timer: fires each time CoTime seconds of frame time have accumulated.
class ICoTimer {
 public:
  virtual ~ICoTimer() = default;
  ICoTimer* CoNextNode = nullptr;
  ICoTimer* CoPrevNode = nullptr;
  float CoRecord = 0.0f;  // seconds accumulated toward the next firing
  bool CoDiscard = false;
  virtual float CoTime() const = 0;  // read on every pass; may change while registered
  // dt is the time covered by the pass that fired it, not the period.
  virtual void OnCoTimer(float dt) = 0;
  virtual std::string ToString() const { return "ICoTimer"; }
};

// A frame timer: fires every FrameCount updates (late updates when IsLateUpdate).
class IFrameTimer {
 public:
  virtual ~IFrameTimer() = default;
  IFrameTimer* FrameNextNode = nullptr;
  IFrameTimer* FramePrevNode = nullptr;
  bool FrameDiscard = false;
  int FrameRecord = 0;
  virtual int FrameCount() const = 0;
  virtual bool IsLateUpdate() const = 0;  // must not change while registered
  virtual void OnFrameTimer() = 0;
  virtual std::string ToString() const { return "IFrameTimer"; }
};

template <typename T>
class TimerNodeManager {
 public:
  explicit TimerNodeManager(std::string name) : m_name(std::move(name)) {}
  virtual ~TimerNodeManager() = default;
  const std::string& Name() const { return m_name; }

  virtual T* GetNextNode(T* target) = 0;
  virtual T* GetPrevNode(T* target) = 0;
  virtual void SetNextNode(T* target, T* node) = 0;
  virtual void SetPrevNode(T* target, T* node) = 0;
  virtual bool IsDiscard(T* target) = 0;
  virtual void SetDiscard(T* target, bool discard) = 0;
  virtual void UpdateNode(T* target, float dt) = 0;
  virtual void DoUpdate() = 0;

  // A node still linked (also one waiting to be taken out) stays in place and is live again.
  virtual void Add(T* node) {
    SetDiscard(node, false);
    if (Contains(node)) return;
    if (m_tail) {
      SetNextNode(m_tail, node);
      SetPrevNode(node, m_tail);
    } else {
      m_head = node;
    }
    m_tail = node;
  }
  // Lazy by default: the next pass unlinks the node.
  virtual void Remove(T* node, bool immediate) {
    SetDiscard(node, true);
    if (immediate) RemoveNode(node);
  }

  bool Contains(T* node) { return GetNextNode(node) || GetPrevNode(node) || node == m_tail; }
  bool Empty() const { return m_head == nullptr; }

  void Clear() {
    for (T* node = m_head; node;) {
      T* next = GetNextNode(node);
      SetNextNode(node, nullptr);
      SetPrevNode(node, nullptr);
      node = next;
    }
    m_head = m_tail = nullptr;
  }

  void Update() {
    if (m_head) DoUpdate();
  }

  void Dump(std::string& sb) {
    sb += m_name;
    sb += '\n';
    for (T* node = m_head; node; node = GetNextNode(node)) {
      sb += node->ToString();
      sb += '\n';
    }
  }

 protected:
  // One pass; a node appended by a callback is reached in the same pass.
  // A callback that throws ends the pass silently, leaving the list intact.
  // A callback may take out (and free) its own node at once, which ends the
  // pass as before without reading the node again, or destroy the timer
  // component with these lists, which ends it too.
  void UpdateNodes(float dt) {
    const engine::LifetimeWatch alive = m_lifetime.Watch();
    T* node = m_head;
    try {
      while (node) {
        if (IsDiscard(node)) {
          node = RemoveNode(node);
          continue;
        }
        m_current = node;
        m_currentRemoved = false;
        UpdateNode(node, dt);
        if (alive.Expired()) return;
        node = m_currentRemoved ? nullptr : GetNextNode(node);
        m_current = nullptr;
      }
    } catch (...) {
      if (alive.Expired()) return;
    }
    m_current = nullptr;
  }

  T* RemoveNode(T* target) {
    T* next = GetNextNode(target);
    T* prev = GetPrevNode(target);
    if (target == m_current) m_currentRemoved = true;
    if (target == m_tail) m_tail = prev;
    if (target == m_head) m_head = next;
    if (next) SetPrevNode(next, prev);
    if (prev) SetNextNode(prev, next);
    SetNextNode(target, nullptr);
    SetPrevNode(target, nullptr);
    return next;
  }

 private:
  std::string m_name;
  T* m_head = nullptr;
  T* m_tail = nullptr;
  // The node whose callback runs, and whether it has been taken out.
  T* m_current = nullptr;
  bool m_currentRemoved = false;
  engine::Lifetime m_lifetime;
};

class CoTimerManager final : public TimerNodeManager<ICoTimer> {
 public:
  using TimerNodeManager::TimerNodeManager;
  ICoTimer* GetNextNode(ICoTimer* t) override { return t->CoNextNode; }
  ICoTimer* GetPrevNode(ICoTimer* t) override { return t->CoPrevNode; }
  void SetNextNode(ICoTimer* t, ICoTimer* n) override { t->CoNextNode = n; }
  void SetPrevNode(ICoTimer* t, ICoTimer* n) override { t->CoPrevNode = n; }
  bool IsDiscard(ICoTimer* t) override { return t->CoDiscard; }
  void SetDiscard(ICoTimer* t, bool d) override { t->CoDiscard = d; }
  void UpdateNode(ICoTimer* node, float dt) override;
  void DoUpdate() override;
  void Add(ICoTimer* node) override;

 private:
  static constexpr float kNoStep = std::numeric_limits<float>::max();
  float m_deltaTime = 0.0f;
  float m_stepTime = kNoStep;
};

class FrameTimerManager final : public TimerNodeManager<IFrameTimer> {
 public:
  using TimerNodeManager::TimerNodeManager;
  IFrameTimer* GetNextNode(IFrameTimer* t) override { return t->FrameNextNode; }
  IFrameTimer* GetPrevNode(IFrameTimer* t) override { return t->FramePrevNode; }
  void SetNextNode(IFrameTimer* t, IFrameTimer* n) override { t->FrameNextNode = n; }
  void SetPrevNode(IFrameTimer* t, IFrameTimer* n) override { t->FramePrevNode = n; }
  bool IsDiscard(IFrameTimer* t) override { return t->FrameDiscard; }
  void SetDiscard(IFrameTimer* t, bool d) override { t->FrameDiscard = d; }
  void UpdateNode(IFrameTimer* node, float dt) override;
  void DoUpdate() override { UpdateNodes(0.0f); }
};

class ExTimer final : public ComponentSingleton<ExTimer> {
 public:
  // Each does nothing once the timer component has been destroyed.
  static void Add(ICoTimer* target);
  static void Remove(ICoTimer* target, bool immediate = false);
  static void Add(IFrameTimer* target);
  static void Remove(IFrameTimer* target, bool immediate = false);
  static void Clear();
  // For a host that starts a fresh engine in the same process (tests).
  static void ResetAfterTeardown() { ms_isDestroy = false; }

  void AddTimer(ICoTimer* target) { m_coTimerMgr.Add(target); }
  void RemoveTimer(ICoTimer* target, bool immediate) { m_coTimerMgr.Remove(target, immediate); }
  void AddTimer(IFrameTimer* target) { FrameList(target).Add(target); }
  void RemoveTimer(IFrameTimer* target, bool immediate) { FrameList(target).Remove(target, immediate); }
  void ClearTimers();
  // The three lists as text (time, frame, late frame).
  std::string Dump();

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  FrameTimerManager& FrameList(IFrameTimer* t) { return t->IsLateUpdate() ? m_frameLateTimerMgr : m_frameTimerMgr; }

  CoTimerManager m_coTimerMgr{"时间定时器"};
  FrameTimerManager m_frameTimerMgr{"帧定时器"};
  FrameTimerManager m_frameLateTimerMgr{"帧定时器(Late)"};
  static inline bool ms_isDestroy = false;
};

}  // namespace Lumora::GameFramework
