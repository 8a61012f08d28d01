// The UI tween components: one tween each (fade, colour, move, turn, scale,
// an axis value, show/hide, enable), with separate forward and backward
// settings, played when the component is enabled or by the scripts, and run
// on the engine's tween package. MatrixTweenGroup bundles components under
// a number and MatrixTweenManager plays or stops a group by number (the
// screens' enter and exit animations).
//
// A play stops the running tween first, starts the kind's package tween and
// configures it: ignore-time-scale, the play's delay, the loop (Repeat: that
// many runs from the start; PingPong: that many legs), the ease (38: the
// play's curve), and a completion that calls the caller's callback the first
// time only. With EachTweenDelay the completion comes at every run and the
// delay is waited again before the next. A kind that starts no package
// tween (show/hide, enable, a target of the wrong type) never calls back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/Vector.h"

namespace engine {
class SkeletonImage;
}

namespace UITween {

enum class MatrixTweenComponentType : int32_t {
  Unset = 0,
  Transform = 1,
  RectTransform = 2,
  Image = 3,
  Text = 4,
  CanvasGroup = 5,
  SpriteRender = 6,
};

enum class MatrixTweenLoopType : int32_t { Repeat = 0, PingPong = 1 };

using AnimationCompleted = std::function<void()>;

class MatrixTween : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MatrixTween"; }
  void Transfer(engine::Serializer& s) override;

  void PlayForward(AnimationCompleted onAnimationCompleted = nullptr);
  void PlayBackwards(AnimationCompleted onAnimationCompleted = nullptr);
  // Stops the tween: cancels every package tween on this component's object.
  void Clean();

  bool IsTweening() const { return _tweening; }
  // The running package tween (id 0 when none).
  engine::TweenHandle InnerTween() const { return _innerTween; }
  // The time from a play to the end of its first run.
  float ForwardLength() const { return ForwardDelay + ForwardDuration; }
  float BackwardsLength() const { return BackwardsDelay + BackwardsDuration; }

  engine::Ref<engine::Component> TargetComponent;
  MatrixTweenComponentType TargetComponentType = MatrixTweenComponentType::Unset;
  int GroupSign = 0;
  bool AutoActiveForwardAnimation = true;
  bool IgnoreTimeScale = true;
  bool EachTweenDelay = false;
  MatrixTweenLoopType LoopType = MatrixTweenLoopType::Repeat;
  int LoopCount = 1;
  float ForwardDelay = 0.0f;
  float ForwardDuration = 0.5f;
  bool InactiveWhenForwardAnimCompleted = false;
  int ForwardEase = 1;
  engine::AnimationCurve ForwardAnimCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float BackwardsDelay = 0.0f;
  float BackwardsDuration = 0.5f;
  bool InactiveWhenBackwardsAnimCompleted = false;
  int BackwardsEase = 1;
  engine::AnimationCurve BackwardsAnimCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

 protected:
  // Start the kind's package tween (forward: from "from" to "to"); a handle
  // of id 0 when the kind has nothing to configure.
  virtual engine::TweenHandle PlayForwardInner(float duration) = 0;
  virtual engine::TweenHandle PlayBackwardsInner(float duration) = 0;

  void OnEnable() override;
  void OnDisable() override;

  // The target's transform (null without a target).
  engine::Transform* TargetTransform() const;

 private:
  void SetTweenerParams(float delay, int ease, const engine::AnimationCurve& curve, bool inactive,
                        AnimationCompleted onAnimationCompleted);

  bool _tweening = false;
  engine::TweenHandle _innerTween;
};

// Shows or hides ActiveObject's object at once and after the duration.
class MatrixTweenActive : public MatrixTween {
 public:
  std::string TypeName() const override { return "MatrixTweenActive"; }
  void Transfer(engine::Serializer& s) override;
  float ActiveFrom = 1.0f;
  float ActiveTo = 1.0f;
  engine::Ref<engine::Transform> ActiveObject;

 protected:
  engine::TweenHandle PlayForwardInner(float duration) override { return Play(ActiveFrom, ActiveTo, duration); }
  engine::TweenHandle PlayBackwardsInner(float duration) override { return Play(ActiveTo, ActiveFrom, duration); }

 private:
  engine::TweenHandle Play(float from, float to, float duration);
};

// Enables or disables ActiveObject at once and after the duration.
class MatrixTweenComponentEnable : public MatrixTween {
 public:
  std::string TypeName() const override { return "MatrixTweenComponentEnable"; }
  void Transfer(engine::Serializer& s) override;
  float ActiveFrom = 1.0f;
  float ActiveTo = 1.0f;
  engine::Ref<engine::Behaviour> ActiveObject;

 protected:
  engine::TweenHandle PlayForwardInner(float duration) override { return Play(ActiveFrom, ActiveTo, duration); }
  engine::TweenHandle PlayBackwardsInner(float duration) override { return Play(ActiveTo, ActiveFrom, duration); }

 private:
  engine::TweenHandle Play(float from, float to, float duration);
};

class MatrixTweenAlpha : public MatrixTween {
 public:
  std::string TypeName() const override { return "MatrixTweenAlpha"; }
  void Transfer(engine::Serializer& s) override;
  float AlphaFrom = 1.0f;
  float AlphaTo = 1.0f;

 protected:
  engine::TweenHandle PlayForwardInner(float duration) override { return Play(AlphaFrom, AlphaTo, duration); }
  engine::TweenHandle PlayBackwardsInner(float duration) override { return Play(AlphaTo, AlphaFrom, duration); }

 private:
  engine::TweenHandle Play(float from, float to, float duration);
};

class MatrixTweenColor : public MatrixTween {
 public:
  std::string TypeName() const override { return "MatrixTweenColor"; }
  void Transfer(engine::Serializer& s) override;
  engine::Color ColorFrom = engine::Color::White();
  engine::Color ColorTo = engine::Color::White();

 protected:
  engine::TweenHandle PlayForwardInner(float duration) override { return Play(ColorFrom, ColorTo, duration); }
  engine::TweenHandle PlayBackwardsInner(float duration) override { return Play(ColorTo, ColorFrom, duration); }

 private:
  engine::TweenHandle Play(const engine::Color& from, const engine::Color& to, float duration);
};

// The target transform's local position, Euler angles or scale.
class MatrixTweenTransformBase : public MatrixTween {
 protected:
  engine::TweenHandle Play(const engine::Vector3& from, const engine::Vector3& to, float duration);
  virtual void Write(engine::Transform& t, const engine::Vector3& v) const = 0;
};

class MatrixTweenPosition : public MatrixTweenTransformBase {
 public:
  std::string TypeName() const override { return "MatrixTweenPosition"; }
  void Transfer(engine::Serializer& s) override;
  engine::Vector3 PositionFrom = engine::Vector3::Zero();
  engine::Vector3 PositionTo = engine::Vector3::Zero();

 protected:
  engine::TweenHandle PlayForwardInner(float d) override { return Play(PositionFrom, PositionTo, d); }
  engine::TweenHandle PlayBackwardsInner(float d) override { return Play(PositionTo, PositionFrom, d); }
  void Write(engine::Transform& t, const engine::Vector3& v) const override { t.SetLocalPosition(v); }
};

class MatrixTweenRotation : public MatrixTweenTransformBase {
 public:
  std::string TypeName() const override { return "MatrixTweenRotation"; }
  void Transfer(engine::Serializer& s) override;
  engine::Vector3 RotationFrom = engine::Vector3::Zero();
  engine::Vector3 RotationTo = engine::Vector3::Zero();

 protected:
  engine::TweenHandle PlayForwardInner(float d) override { return Play(RotationFrom, RotationTo, d); }
  engine::TweenHandle PlayBackwardsInner(float d) override { return Play(RotationTo, RotationFrom, d); }
  void Write(engine::Transform& t, const engine::Vector3& v) const override { t.SetLocalEulerAngles(v); }
};

class MatrixTweenScale : public MatrixTweenTransformBase {
 public:
  std::string TypeName() const override { return "MatrixTweenScale"; }
  void Transfer(engine::Serializer& s) override;
  engine::Vector3 ScaleFrom = engine::Vector3::One();
  engine::Vector3 ScaleTo = engine::Vector3::One();

 protected:
  engine::TweenHandle PlayForwardInner(float d) override { return Play(ScaleFrom, ScaleTo, d); }
  engine::TweenHandle PlayBackwardsInner(float d) override { return Play(ScaleTo, ScaleFrom, d); }
  void Write(engine::Transform& t, const engine::Vector3& v) const override { t.SetLocalScale(v); }
};

// One axis of the target's local position.
class MatrixTweenValue : public MatrixTween {
 public:
  enum class ValueType : int32_t { AxisX = 0, AxisY = 1, AxisZ = 2 };
  std::string TypeName() const override { return "MatrixTweenValue"; }
  void Transfer(engine::Serializer& s) override;
  ValueType Type = ValueType::AxisX;
  float ValueFrom = 0.0f;
  float ValueTo = 0.0f;

 protected:
  engine::TweenHandle PlayForwardInner(float d) override { return Play(ValueFrom, ValueTo, d); }
  engine::TweenHandle PlayBackwardsInner(float d) override { return Play(ValueTo, ValueFrom, d); }

 private:
  engine::TweenHandle Play(float from, float to, float duration);
};

// The colour of every skeletal UI graphic among its children.
class MatrixTweenSkeletonColor : public MatrixTween {
 public:
  std::string TypeName() const override { return "MatrixTweenSkeletonColor"; }
  void Transfer(engine::Serializer& s) override;
  // The base Clean, then the list emptied (not an override: groups call the base).
  void Clean();
  engine::Color ColorFrom = engine::Color::White();
  engine::Color ColorTo = engine::Color::White();
  std::vector<engine::Ref<engine::SkeletonImage>> m_skeletons;

 protected:
  engine::TweenHandle PlayForwardInner(float d) override { return Play(ColorFrom, ColorTo, d); }
  engine::TweenHandle PlayBackwardsInner(float d) override { return Play(ColorTo, ColorFrom, d); }

 private:
  engine::TweenHandle Play(const engine::Color& from, const engine::Color& to, float duration);
};

// A fade whose delay and duration may be drawn anew at every enable.
class SimpleTweenAlpha : public MatrixTween {
 public:
  std::string TypeName() const override { return "SimpleTweenAlpha"; }
  void Transfer(engine::Serializer& s) override;
  float AlphaFrom = 1.0f;
  float AlphaTo = 1.0f;
  bool isNeedRandom = false;
  float delayMin = 0.0f;
  float delayMax = 1.0f;
  float durationMin = 1.0f;
  float durationMax = 2.0f;

 protected:
  void OnEnable() override;
  engine::TweenHandle PlayForwardInner(float d) override { return Play(AlphaFrom, AlphaTo, d); }
  engine::TweenHandle PlayBackwardsInner(float d) override { return Play(AlphaTo, AlphaFrom, d); }

 private:
  engine::TweenHandle Play(float from, float to, float duration);
};

class MatrixTweenGroup {
 public:
  int GroupSign() const { return _groupSign; }
  // Every member plays; the caller's callback goes to the longest member
  // for that direction only (none set: never called).
  void PlayForward(AnimationCompleted onAnimationCompleted);
  void PlayBackwards(AnimationCompleted onAnimationCompleted);
  void Clean();
  // Its authored fields, with the members as references into the tree.
  void Transfer(engine::Serializer& s);

  engine::Ref<MatrixTween> _longestPlayForwardTween;
  engine::Ref<MatrixTween> _longestPlayBackwardsTween;
  int _groupSign = 0;
  std::vector<engine::Ref<MatrixTween>> _groupTweens;
};

class MatrixTweenManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MatrixTweenManager"; }
  void Transfer(engine::Serializer& s) override;

  void PlayForward(AnimationCompleted onAnimationCompleted);
  // The first group of that number; nothing when none has it.
  void PlayForward(int groupSign, AnimationCompleted onAnimationCompleted);
  void PlayBackwards(AnimationCompleted onAnimationCompleted);
  void PlayBackwards(int groupSign, AnimationCompleted onAnimationCompleted);
  void Clean(int groupSign);
  void Clean();

  int DefaultActionGroupSign = 1;
  std::vector<MatrixTweenGroup> TweenGroups;

 private:
  MatrixTweenGroup* Find(int groupSign);
};

}  // namespace UITween
