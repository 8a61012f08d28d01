// The tweens of one engine (TweenPackage is their facade). The engine owns
// one and steps it once per frame after the updates; a new engine starts with
// none and ids from 1 again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

class CanvasGroup;
class Graphic;
class SpriteRenderer;

class TweenRunner {
 public:
  // Scale, Move and MoveLocal drive one axis when `axis` is 0..2; Rotate and
  // RotateLocal blend Euler angles (one axis likewise); the alpha kinds take
  // their start alpha once, at their first start.
  enum class Kind {
    Scale,
    Move,
    MoveLocal,
    RotateAround,
    Float,
    Vector,
    Color,
    Rotate,
    RotateLocal,
    GraphicAlpha,
    CanvasGroupAlpha,
    ObjectAlpha,
    MovePath,
  };
  enum class Loop { Once, Clamp, PingPong };

  struct Tween {
    int id = 0;
    Kind kind = Kind::Float;
    Ref<GameObject> object;
    bool owned = false;  // made with an object: its destruction ends the tween
    double time = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;  // within the current leg
    bool started = false;  // start values taken
    bool stepped = false;  // has run at least one step
    int ease = 1;
    float overshoot = 1.0f;
    float period = 0.3f;
    std::optional<AnimationCurve> curve;
    Loop loop = Loop::Once;
    int legsLeft = 1;  // -1: for ever
    bool backwards = false;
    bool paused = false;
    bool ignoreTimeScale = false;
    bool completeOnRepeat = false;  // the completion at the end of every run
    bool ended = false;
    Vector3 from;
    Vector3 to;
    float fromValue = 0.0f;
    float toValue = 0.0f;
    Vector3 axis;
    Vector3 path[4];  // MovePath: the cubic Bezier's points, start to end
    int axisIndex = -1;  // the one axis driven; -1: all
    Color fromColor;
    Color toColor;
    Ref<Graphic> graphic;
    Ref<CanvasGroup> canvasGroup;
    Ref<SpriteRenderer> spriteRenderer;
    float degrees = 0.0f;
    Quaternion startRotation = Quaternion::Identity();
    std::function<void(float)> onUpdate;
    std::function<void(const Vector3&)> onUpdateVector;
    std::function<void(const Color&)> onUpdateColor;
    std::function<void()> onComplete;
  };

  Tween& Add(Kind kind, GameObject* object, double time);
  // A tween not yet ended; null otherwise.
  Tween* Find(int id);
  // Every tween not yet ended.
  std::vector<Tween*> Running();

  // Advances every tween there at its start by dt (unscaled for those that ignore the time scale).
  void Step(double dt, double unscaledDt);
  // Drops the ended tweens (after the step, when one is running).
  void Remove();

  int killAllCalls = 0;

 private:
  // Takes the start values from the object (at the first step after any delay).
  static void Begin(Tween& t);
  static void Apply(Tween& t, float eased);
  static void Callback(const Tween& t, const char* what, const std::function<void()>& call);

  std::vector<std::unique_ptr<Tween>> m_tweens;  // by id, ascending
  int m_nextId = 1;
  bool m_stepping = false;
};

}  // namespace engine
