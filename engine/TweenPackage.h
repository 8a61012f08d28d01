// The tween package: values driven over time on scene objects: the local
// scale, the world or local position, a turn about a local axis, or a plain
// float or vector value handed to a callback.
//
// Every tween has an id, counted from 1 in each engine; a TweenHandle names
// one by id, its setters chain and do nothing once the tween has ended.
// Tweens are stepped once per frame after the updates (Engine::Tick), each
// by that frame's time (scaled, unless it ignores the time scale), starting
// in the frame that made them. A step eases the progress
// (TweenMath::EvaluateEase), applies the value, then calls the update
// callback, and the completion callback when the tween ends; a tween of no
// duration applies its final value and completes at its first step. A
// ping-pong tween runs its number of legs, turning at each end (2 goes there
// and back); a clamp loop starts each run over. A tween whose object is
// destroyed ends silently, with no callback. Cancelling never calls the
// completion. Callbacks may start, pause and cancel tweens: new ones are
// stepped from the next frame; one that throws is logged and the tween goes
// on. Without an engine nothing runs and the calls return no tween (id 0).
#pragma once

#include <functional>

#include "engine/Vector.h"

namespace engine {

class AnimationCurve;
class GameObject;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(int id) : m_id(id) {}

  // 0 for no tween.
  int id() const { return m_id; }
  // Not yet ended (paused tweens included).
  bool IsRunning() const;
  bool IsPaused() const;

  // An ease number (TweenType); the default is linear.
  TweenHandle& SetEase(int tweenType);
  // The curve ease (TweenType::AnimationCurve) with a copy of the curve.
  TweenHandle& SetEaseCurve(const AnimationCurve& curve);
  TweenHandle& SetOvershoot(float overshoot);
  TweenHandle& SetPeriod(float period);
  // Seconds before it starts; its start values are taken when it does.
  TweenHandle& SetDelay(float seconds);
  // Runs that many legs back and forth (0 or less: for ever).
  TweenHandle& SetLoopPingPong(int legs);
  // Runs that many times from the start (0 or less: for ever).
  TweenHandle& SetLoopClamp(int runs);
  TweenHandle& SetIgnoreTimeScale(bool ignore);
  // The value of a float tween; the eased progress (0..1) of the others.
  TweenHandle& SetOnUpdate(std::function<void(float)> onUpdate);
  // The value of a vector tween; the new scale or position of those tweens.
  TweenHandle& SetOnUpdateVector(std::function<void(const Vector3&)> onUpdate);
  TweenHandle& SetOnComplete(std::function<void()> onComplete);

  void Pause();
  void Resume();
  void Cancel();

 private:
  int m_id = 0;
};

class TweenPackage {
 public:
  // The object's local scale to `to`.
  static TweenHandle Scale(GameObject* object, const Vector3& to, float time);
  // The object's world position to `to`.
  static TweenHandle Move(GameObject* object, const Vector3& to, float time);
  static TweenHandle MoveLocal(GameObject* object, const Vector3& to, float time);
  // Turns the object to the world Euler angles `toEuler`, each angle eased
  // from the one it starts at (no shortest-way wrap).
  static TweenHandle Rotate(GameObject* object, const Vector3& toEuler, float time);
  // Turns the object by `degrees` about `axis` in its own (local) frame.
  static TweenHandle RotateAround(GameObject* object, const Vector3& axis, float degrees, float time);
  // A value handed to the update callback; the object (may be null) only
  // owns it: cancelling by object and its destruction end it.
  static TweenHandle Value(GameObject* object, float from, float to, float time);
  static TweenHandle Value(GameObject* object, const Vector3& from, const Vector3& to, float time);

  // Calls `onComplete` once after `seconds` of scaled time (no object owns
  // it); cancelling it by id, or all tweens, means it is never called.
  static TweenHandle DelayedCall(float seconds, std::function<void()> onComplete);

  static bool IsTweening(int id);
  // Any running tween on the object.
  static bool IsTweening(const GameObject* object);

  static void Pause(int id);
  static void Pause(const GameObject* object);
  static void PauseAll();
  static void Resume(int id);
  static void Resume(const GameObject* object);
  static void ResumeAll();
  static void Cancel(int id);
  static void Cancel(const GameObject* object);
  static void CancelAll();

  // Cancels every running tween; returns how many were cancelled.
  static int KillAll();
  static int KillAllCount();  // calls so far, for diagnostics
  // Tweens not yet ended.
  static int RunningCount();
};

}  // namespace engine
