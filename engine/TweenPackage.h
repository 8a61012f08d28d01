// The tween package: values driven over time on scene objects: the local
// scale, the world or local position (whole or one axis), Euler angles, a
// turn about a local axis, the alpha of a graphic, canvas group or sprite
// renderer, or a plain float, vector or colour value handed to a callback.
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

#include <cstdint>
#include <functional>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {

class AnimationCurve;
class CanvasGroup;
class GameObject;
class Graphic;

// The package's action numbers, as far as the client names them (values not
// named here are actions it never starts by number).
enum class TweenAction : int32_t {
  MOVE_X = 0,
  MOVE_Y = 1,
  MOVE_Z = 2,
  MOVE_LOCAL_X = 3,
  MOVE_LOCAL_Y = 4,
  MOVE_LOCAL_Z = 5,
  SCALE_X = 10,
  SCALE_Y = 11,
  SCALE_Z = 12,
  ROTATE_X = 13,
  ROTATE_Y = 14,
  ROTATE_Z = 15,
  MOVE = 35,
  MOVE_LOCAL = 36,
  ROTATE = 38,
  ROTATE_LOCAL = 39,
  SCALE = 40,
};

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
  // Seconds before it starts; its start values are taken when it does. Set
  // once it has run (from a per-run completion), the wait comes before its
  // next run and the start values stay.
  TweenHandle& SetDelay(float seconds);
  // Raises the completion at the end of every run of a loop, not only the last.
  TweenHandle& SetOnCompleteOnRepeat(bool onRepeat);
  // Runs that many legs back and forth (0 or less: for ever).
  TweenHandle& SetLoopPingPong(int legs);
  // Runs that many times from the start (0 or less: for ever).
  TweenHandle& SetLoopClamp(int runs);
  TweenHandle& SetIgnoreTimeScale(bool ignore);
  // The value of a float tween; the eased progress (0..1) of the others.
  TweenHandle& SetOnUpdate(std::function<void(float)> onUpdate);
  // The value of a vector tween; the new scale or position of those tweens.
  TweenHandle& SetOnUpdateVector(std::function<void(const Vector3&)> onUpdate);
  // The value of a colour tween.
  TweenHandle& SetOnUpdateColor(std::function<void(const Color&)> onUpdate);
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
  // The world position along the cubic Bezier curve through p0 (start), the
  // controls p1 and p2, and p3 (end); eased progress is the curve parameter.
  static TweenHandle MoveByPath(GameObject* object, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                const Vector3& p3, float time);
  // Turns the object by `degrees` about `axis` in its own (local) frame.
  static TweenHandle RotateAround(GameObject* object, const Vector3& axis, float degrees, float time);
  // A value handed to the update callback; the object (may be null) only
  // owns it: cancelling by object and its destruction end it.
  static TweenHandle Value(GameObject* object, float from, float to, float time);
  static TweenHandle Value(GameObject* object, const Vector3& from, const Vector3& to, float time);

  // One axis (0 x, 1 y, 2 z) of the world position, local position or local
  // scale to `to`; the other axes are left to whatever else moves them.
  static TweenHandle MoveAxis(GameObject* object, int axis, float to, float time);
  static TweenHandle MoveLocalAxis(GameObject* object, int axis, float to, float time);
  static TweenHandle ScaleAxis(GameObject* object, int axis, float to, float time);
  // One local Euler angle to `degrees`, the others kept at their start.
  static TweenHandle RotateAxis(GameObject* object, int axis, float degrees, float time);
  // The world (local) Euler angles blended to `euler`, each angle eased from
  // the one it starts at (no shortest-way wrap).
  static TweenHandle Rotate(GameObject* object, const Vector3& euler, float time);
  static TweenHandle RotateLocal(GameObject* object, const Vector3& euler, float time);
  // A colour handed to SetOnUpdateColor's callback.
  static TweenHandle Value(GameObject* object, const Color& from, const Color& to, float time);
  // The alpha of a graphic, a canvas group, or the sprite renderer of an
  // object, from its alpha at the start to `to`.
  static TweenHandle Alpha(Graphic* graphic, float to, float time);
  static TweenHandle Alpha(CanvasGroup* group, float to, float time);
  static TweenHandle Alpha(GameObject* object, float to, float time);

  // Calls `onComplete` once after `seconds` of scaled time (no object owns
  // it); cancelling it by id, or all tweens, means it is never called.
  static TweenHandle DelayedCall(float seconds, std::function<void()> onComplete);
  // The same, owned by a target object: cancelling by the object ends it,
  // and so does the object's destruction (silently).
  static TweenHandle DelayedCall(GameObject* target, float seconds, std::function<void()> onComplete);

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
  // With callComplete, each cancelled tween's completion runs once, in id order.
  static void Cancel(const GameObject* object, bool callComplete);
  static void CancelAll();

  // Cancels every running tween; returns how many were cancelled.
  static int KillAll();
  static int KillAllCount();  // calls so far, for diagnostics
  // Tweens not yet ended.
  static int RunningCount();
};

}  // namespace engine
