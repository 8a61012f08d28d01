// Exported types of the tweens and motion components: the scripts' tween
// runner ExTween with its handle TweenInterface and delegates, the UI tween
// components of UITween, Bezier paths with their controller, and the two
// followers the scripts drive.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "facade/Exports.h"
#include "fx/motion/Followers.h"
#include "fx/motion/SimpleBezierCurveController.h"
#include "fx/tween/ExTween.h"
#include "fx/tween/MatrixTween.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaFunction.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using TweenEx::ExTween;
using TweenEx::TweenInterface;

namespace {

// --- ExTween --------------------------------------------------------------------

using Handle = TweenInterface*;
// What scripts hold: the handle with its runner's store, so that a handle
// kept past its runner (a script destroyed "~ExTween") reads as finished
// rather than pointing into freed pools.
using SharedHandle = std::shared_ptr<TweenInterface>;
// A null handle becomes an empty shared pointer, so an ExTween call that returns no tween can be
// passed through without a check at each binding. A non-null handle must still be alive here,
// since Shared() is called on it.
SharedHandle Share(Handle h) { return h ? h->Shared() : nullptr; }

// ExTween's static call F, answering the shared handle.
template <auto F>
struct Shared;
// The argument types are deduced from the function pointer F itself. For Move cast to MoveObject,
// A becomes GameObject*, const Vector3&, float, and Call gets just those parameters. The primary
// template is declared but not defined, so a function that does not return Handle fails to compile
// here instead of reaching scripts as a raw pointer.
template <typename... A, Handle (*F)(A...)>
struct Shared<F> {
  // A comes from F's signature and is not deduced from the call, so forward<A> moves arguments
  // taken by value and leaves reference parameters as references. The raw result is shared at
  // once, before any script can see it.
  static SharedHandle Call(A... args) { return Share(F(std::forward<A>(args)...)); }
};

using MoveObject = Handle (*)(GameObject*, const Vector3&, float);
using MoveRect = Handle (*)(engine::RectTransform*, const Vector2&, float);
using ScaleTransform = Handle (*)(engine::Transform*, const Vector3&, float);
using AxisObject = Handle (*)(GameObject*, float, float);
using AxisRect = Handle (*)(engine::RectTransform*, float, float);
using AlphaGraphic = Handle (*)(engine::Graphic*, float, float);
using AlphaSprite = Handle (*)(engine::SpriteRenderer*, float, float);
using ColorGraphic = Handle (*)(engine::Graphic*, const engine::Color&, float);
using ColorSprite = Handle (*)(engine::SpriteRenderer*, const engine::Color&, float);

// Ids cross as numbers; a negative or fractional one names no tween.
void CancelId(double id) {
  // The range is tested before the cast because converting a double that does not fit uint32_t is
  // undefined behaviour. Zero, negative numbers, 4294967295 and anything larger are ignored
  // without an error, and so is NaN, for which both comparisons are false.
  if (id >= 1.0 && id <= 4294967294.0) ExTween::Cancel(static_cast<uint32_t>(id));
}
void PauseId(double id) {
  // The bounds are those of CancelId and must stay the same in all three functions, so that an id
  // accepted by one is accepted by the others.
  if (id >= 1.0 && id <= 4294967294.0) ExTween::Pause(static_cast<uint32_t>(id));
}
void ResumeId(double id) {
  if (id >= 1.0 && id <= 4294967294.0) ExTween::Resume(static_cast<uint32_t>(id));
}
// Cancel is overloaded in ExTween, and this wrapper gives the GameObject form an address of its
// own. It is bound under the same script name as CancelId, and the argument, an object or a
// number, tells the two apart.
void CancelObject(GameObject* go) { ExTween::Cancel(go); }

// A double holds every 32-bit integer exactly, so an id read here and passed to CancelId, PauseId
// or ResumeId turns back into the same number.
double HandleId(const TweenInterface& h) { return static_cast<double>(h.id()); }
// The result uses the same numbering that SetLoopMode accepts, so a script can read a mode from
// one handle and set it on another.
int HandleLoopMode(const TweenInterface& h) { return static_cast<int>(h.loopMode()); }
SharedHandle SetLoopMode(TweenInterface& h, int mode) {
  // Modes outside 0 to 2 are dropped before the cast, so SetLoopMode(3) leaves the current mode as
  // it was. The handle is returned either way, so a chained script call continues after a rejected
  // mode.
  if (mode >= 0 && mode <= 2) h.SetLoopMode(static_cast<TweenEx::LoopMode>(mode));
  return h.Shared();
}
// This setter and the ones after it end in Shared(), so a script that keeps the result of a chain
// such as SetLoop(true) followed by Pause() holds an owning handle, as it would from ExTween
// itself. Binding the native methods directly would skip that step.
SharedHandle SetLoop(TweenInterface& h, bool v) { return h.SetLoop(v).Shared(); }
SharedHandle SetPingPong(TweenInterface& h, bool v) { return h.SetPingPong(v).Shared(); }
SharedHandle SetOnComplete(TweenInterface& h, TweenInterface::OnCompleteDel del) {
  // The callback is taken by value and moved on, so the std::move leaves nothing usable in del
  // afterwards.
  return h.SetOnComplete(std::move(del)).Shared();
}
SharedHandle HandlePause(TweenInterface& h) { return h.Pause().Shared(); }
SharedHandle HandleResume(TweenInterface& h) { return h.Resume().Shared(); }

// --- UITween --------------------------------------------------------------------

// The members every kind shares; bound on each kind, since the scripts see
// the kinds without a common base.
template <typename T, typename C>
void BindMatrixTween(C& c) {
  // T is named by the caller and C is deduced from the builder. Most entries write the member
  // directly, so a script's assignment runs no other code. TargetComponentType instead crosses as
  // an integer and is cast back unchecked, so scripts must send a value the enum defines.
  // PlayForward and PlayBackwards have a default argument: a script may leave the callback out,
  // and the native method then receives an empty AnimationCompleted.
  c.template Field<&T::TargetComponent>("TargetComponent")
      .template Property<[](const T& t) { return static_cast<int>(t.TargetComponentType); },
                         [](T& t, int v) {
                           t.TargetComponentType = static_cast<UITween::MatrixTweenComponentType>(v);
                         }>("TargetComponentType")
      .template Field<&T::GroupSign>("GroupSign")
      .template Field<&T::AutoActiveForwardAnimation>("AutoActiveForwardAnimation")
      .template Field<&T::IgnoreTimeScale>("IgnoreTimeScale")
      .template Field<&T::EachTweenDelay>("EachTweenDelay")
      .template Field<&T::LoopType>("LoopType")
      .template Field<&T::LoopCount>("LoopCount")
      .template Field<&T::ForwardDelay>("ForwardDelay")
      .template Field<&T::ForwardDuration>("ForwardDuration")
      .template Field<&T::InactiveWhenForwardAnimCompleted>("InactiveWhenForwardAnimCompleted")
      .template Field<&T::ForwardEase>("ForwardEase")
      .template Field<&T::BackwardsDelay>("BackwardsDelay")
      .template Field<&T::BackwardsDuration>("BackwardsDuration")
      .template Field<&T::InactiveWhenBackwardsAnimCompleted>("InactiveWhenBackwardsAnimCompleted")
      .template Field<&T::BackwardsEase>("BackwardsEase")
      .template SelfMethod<[](T& t, UITween::AnimationCompleted cb) { t.PlayForward(std::move(cb)); }>(
          "PlayForward", cobalt::lua::Defaults(UITween::AnimationCompleted()))
      .template SelfMethod<[](T& t, UITween::AnimationCompleted cb) { t.PlayBackwards(std::move(cb)); }>(
          "PlayBackwards", cobalt::lua::Defaults(UITween::AnimationCompleted()))
      .template SelfMethod<[](T& t) { t.Clean(); }>("Clean");
}

// The using directive sits inside the function so that the UITween names, AnimationCompleted among
// them, are shortened here only and do not reach the rest of the namespace.
void BindUITween(BinderTable& b) {
  using namespace UITween;
  // Scripts get the loop type as an enum with named values, whereas TargetComponentType and
  // MatrixTweenValue's Type are exposed as plain integers.
  b.Enum<MatrixTweenLoopType>("UITween.MatrixTweenLoopType", [](auto& e) {
    e.Value("Repeat", MatrixTweenLoopType::Repeat).Value("PingPong", MatrixTweenLoopType::PingPong);
  });
  // MatrixTween gets the shared members alone. Every other kind below calls BindMatrixTween with
  // its own type first and then adds its own from and to values, so a member added to the helper
  // reaches all of them.
  b.Class<MatrixTween>("UITween.MatrixTween", [](auto& c) { BindMatrixTween<MatrixTween>(c); });
  b.Class<MatrixTweenPosition>("UITween.MatrixTweenPosition", [](auto& c) {
    // The template argument must be the kind being bound, because the helper's lambdas take T& as
    // the object they are called on.
    BindMatrixTween<MatrixTweenPosition>(c);
    c.template Field<&MatrixTweenPosition::PositionFrom>("PositionFrom")
        .template Field<&MatrixTweenPosition::PositionTo>("PositionTo");
  });
  b.Class<MatrixTweenRotation>("UITween.MatrixTweenRotation", [](auto& c) {
    BindMatrixTween<MatrixTweenRotation>(c);
    c.template Field<&MatrixTweenRotation::RotationFrom>("RotationFrom")
        .template Field<&MatrixTweenRotation::RotationTo>("RotationTo");
  });
  b.Class<MatrixTweenScale>("UITween.MatrixTweenScale", [](auto& c) {
    BindMatrixTween<MatrixTweenScale>(c);
    c.template Field<&MatrixTweenScale::ScaleFrom>("ScaleFrom").template Field<&MatrixTweenScale::ScaleTo>("ScaleTo");
  });
  b.Class<MatrixTweenAlpha>("UITween.MatrixTweenAlpha", [](auto& c) {
    BindMatrixTween<MatrixTweenAlpha>(c);
    c.template Field<&MatrixTweenAlpha::AlphaFrom>("AlphaFrom").template Field<&MatrixTweenAlpha::AlphaTo>("AlphaTo");
  });
  b.Class<MatrixTweenColor>("UITween.MatrixTweenColor", [](auto& c) {
    BindMatrixTween<MatrixTweenColor>(c);
    c.template Field<&MatrixTweenColor::ColorFrom>("ColorFrom").template Field<&MatrixTweenColor::ColorTo>("ColorTo");
  });
  b.Class<MatrixTweenValue>("UITween.MatrixTweenValue", [](auto& c) {
    BindMatrixTween<MatrixTweenValue>(c);
    // ValueType crosses as a number, as TargetComponentType does. The setter changes Type alone
    // and leaves ValueFrom and ValueTo untouched, so a script that switches the type has to set
    // those two itself.
    c.template Property<[](const MatrixTweenValue& t) { return static_cast<int>(t.Type); },
                        [](MatrixTweenValue& t, int v) { t.Type = static_cast<MatrixTweenValue::ValueType>(v); }>(
         "Type")
        .template Field<&MatrixTweenValue::ValueFrom>("ValueFrom")
        .template Field<&MatrixTweenValue::ValueTo>("ValueTo");
  });
  b.Class<MatrixTweenActive>("UITween.MatrixTweenActive", [](auto& c) {
    BindMatrixTween<MatrixTweenActive>(c);
    // ActiveObject is bound here and on MatrixTweenComponentEnable separately, each through its
    // own class, so a change to one binding does not carry over to the other.
    c.template Field<&MatrixTweenActive::ActiveFrom>("ActiveFrom")
        .template Field<&MatrixTweenActive::ActiveTo>("ActiveTo")
        .template Field<&MatrixTweenActive::ActiveObject>("ActiveObject");
  });
  b.Class<MatrixTweenComponentEnable>("UITween.MatrixTweenComponentEnable", [](auto& c) {
    BindMatrixTween<MatrixTweenComponentEnable>(c);
    c.template Field<&MatrixTweenComponentEnable::ActiveFrom>("ActiveFrom")
        .template Field<&MatrixTweenComponentEnable::ActiveTo>("ActiveTo")
        .template Field<&MatrixTweenComponentEnable::ActiveObject>("ActiveObject");
  });
  b.Class<MatrixTweenManager>("UITween.MatrixTweenManager", [](auto& c) {
    // PlayForward and PlayBackwards each have two forms. With a single argument its type decides:
    // a callback fits the first form, while a number fits the second and leaves its callback
    // empty. PlayForward(3) thus calls the native method with sign 3 and no callback. The first
    // form has no default, so a call without arguments is not covered by either.
    c.template Field<&MatrixTweenManager::DefaultActionGroupSign>("DefaultActionGroupSign")
        .template SelfMethod<[](MatrixTweenManager& m, AnimationCompleted cb) { m.PlayForward(std::move(cb)); }>(
            "PlayForward")
        .template SelfMethod<[](MatrixTweenManager& m, int sign, AnimationCompleted cb) {
          // The sign is passed on as given, and the callback is moved because the native method
          // takes it over.
          m.PlayForward(sign, std::move(cb));
        }>("PlayForward", cobalt::lua::Defaults(AnimationCompleted()))
        .template SelfMethod<[](MatrixTweenManager& m, AnimationCompleted cb) { m.PlayBackwards(std::move(cb)); }>(
            "PlayBackwards")
        .template SelfMethod<[](MatrixTweenManager& m, int sign, AnimationCompleted cb) {
          // This mirrors the PlayForward form with a sign, so the two should keep the same
          // argument order and the same default.
          m.PlayBackwards(sign, std::move(cb));
        }>("PlayBackwards", cobalt::lua::Defaults(AnimationCompleted()))
        .template SelfMethod<[](MatrixTweenManager& m, int sign) { m.Clean(sign); }>("Clean")
        .template SelfMethod<[](MatrixTweenManager& m) { m.Clean(); }>("Clean");
  });
}

// --- Bezier paths and followers ---------------------------------------------------

void BindMotion(BinderTable& b) {
  // The curve is the one type in this function that scripts can construct themselves. The
  // controllers below are bound without a constructor.
  b.Class<SimpleBezierCurve>("SimpleBezierCurve", [](auto& c) {
    // The constructor takes no arguments, so a script creates a default curve first and then
    // supplies its points, for instance through ReplacePoints.
    c.template Constructor<[] { return SimpleBezierCurve(); }>()
        .template Method<&SimpleBezierCurve::Refresh>("Refresh")
        .template Getter<&SimpleBezierCurve::TotalLength>("TotalLength")
        .template Getter<&SimpleBezierCurve::SegmentCount>("SegmentCount")
        .template Getter<&SimpleBezierCurve::PathPointCount>("PathPointCount")
        .template Getter<&SimpleBezierCurve::FirstPathPoint>("FirstPathPoint")
        .template Getter<&SimpleBezierCurve::LastPathPoint>("LastPathPoint")
        .template Field<&SimpleBezierCurve::m_EstimateAccuracy>("m_EstimateAccuracy")
        .template Method<&SimpleBezierCurve::Evaluate>("Evaluate")
        .template Method<&SimpleBezierCurve::EvaluateSegment>("EvaluateSegment")
        .template SelfMethod<[](const SimpleBezierCurve& s, float t) {
          // The native result is unpacked and rebuilt as a tuple of int and float, which fixes the
          // two types the binder sees. The order, segment index first and rate second, is what
          // scripts depend on.
          const auto [index, rate] = s.EvaluateIndexAndRate(t);
          return std::tuple<int, float>(index, rate);
        }>("EvaluateIndexAndRate")
        .template SelfMethod<[](const SimpleBezierCurve& s, float accuracy) {
          // The native method fills a vector passed to it, which is awkward from a script, so the
          // wrapper supplies a fresh one and returns it. Nothing is shared between calls, and a
          // script may change its result without affecting the next one.
          std::vector<Vector3> points;
          s.EvaluateCurvePoints(points, accuracy);
          return points;
        }>("EvaluateCurvePoints")
        .template SelfMethod<[](SimpleBezierCurve& s, const std::vector<Vector3>& points) { s.ReplacePoints(points); }>(
            "ReplacePoints")
        .template SelfMethod<[](const SimpleBezierCurve& s) {
          // GetPoints follows the same pattern as EvaluateCurvePoints. Editing the returned list
          // does not alter the curve; a script has to send the changed points back with
          // ReplacePoints or one of the setters by index.
          std::vector<Vector3> points;
          s.GetPoints(points);
          return points;
        }>("GetPoints")
        .template Method<&SimpleBezierCurve::SetPointAt>("SetPointAt")
        .template Method<&SimpleBezierCurve::SetPathPointAt>("SetPathPointAt")
        .template Method<&SimpleBezierCurve::SetControlPointAt>("SetControlPointAt")
        .template Method<&SimpleBezierCurve::GetPointOrDefaultAt>("GetPointOrDefaultAt")
        .template Method<&SimpleBezierCurve::GetPathPointOrDefaultAt>("GetPathPointOrDefaultAt")
        .template Method<&SimpleBezierCurve::GetSegmentLength>("GetSegmentLength")
        .template Method<&SimpleBezierCurve::GetSegmentDuration>("GetSegmentDuration")
        .template Method<&SimpleBezierCurve::EstimateCurveLength>("EstimateCurveLength");
  });

  using Controller = SimpleBezierCurveController;
  // The alias is declared outside the lambda, which can still use it without a capture because it
  // names a type and not a variable.
  b.Class<Controller>("SimpleBezierCurveController", [](auto& c) {
    // Curve and Duration have no setter, so scripts cannot assign them. SpeedScale goes through
    // SetSpeedScale, but the m_ fields at the end are written directly, and an assignment to one
    // of them runs no controller code by itself.
    c.template Getter<&Controller::Curve>("Curve")
        .template Getter<&Controller::Duration>("Duration")
        .template Property<&Controller::SpeedScale, &Controller::SetSpeedScale>("SpeedScale")
        .template Method<&Controller::StartAnimation>("StartAnimation")
        .template Method<&Controller::StopAnimation>("StopAnimation")
        .template Method<&Controller::SetOnAnimationEnd>("SetOnAnimationEnd")
        .template Method<&Controller::Refresh>("Refresh")
        .template Method<&Controller::UpdateAnimation>("UpdateAnimation")
        .template Method<&Controller::EvaluateAndUpdate>("EvaluateAndUpdate")
        .template Method<&Controller::EvaluateAndUpdateTime>("EvaluateAndUpdateTime")
        .template Method<&Controller::Ease>("Ease")
        .template Method<&Controller::Evaluate>("Evaluate")
        .template Method<&Controller::EvaluateTime>("EvaluateTime")
        .template Method<&Controller::EvaluateScale>("EvaluateScale")
        .template Method<&Controller::EvaluateScaleTime>("EvaluateScaleTime")
        .template Method<&Controller::ResetRotation>("ResetRotation")
        .template Method<&Controller::Flip>("Flip")
        .template Field<&Controller::m_UseAverageSpeed>("m_UseAverageSpeed")
        .template Field<&Controller::m_DurationParam>("m_DurationParam")
        .template Field<&Controller::m_IsLocalTransform>("m_IsLocalTransform")
        .template Field<&Controller::m_AutoPlayOnEnable>("m_AutoPlayOnEnable")
        .template Field<&Controller::m_AutoPlayDelay>("m_AutoPlayDelay")
        .template Field<&Controller::m_LoopCount>("m_LoopCount")
        .template Field<&Controller::m_IsPingPong>("m_IsPingPong")
        .template Field<&Controller::m_TweenType>("m_TweenType")
        .template Field<&Controller::m_TweenOvershoot>("m_TweenOvershoot")
        .template Field<&Controller::m_TweenPeriod>("m_TweenPeriod");
  });

  b.Class<PositionFollowController>("PositionFollowController", [](auto& c) {
    using P = PositionFollowController;
    // Active is overloaded, so each cast picks one form: a transform with three floats, or a
    // transform alone. SetActive is a separate method, and the isActive field can also be written
    // directly, without running either.
    c.template Method<&P::SetTarget>("SetTarget")
        .template Method<&P::SetOffset>("SetOffset")
        .template Method<&P::SetActive>("SetActive")
        .template Method<static_cast<void (P::*)(engine::Transform*, float, float, float)>(&P::Active)>("Active")
        .template Method<static_cast<void (P::*)(engine::Transform*)>(&P::Active)>("Active")
        .template Field<&P::offset>("offset")
        .template Field<&P::isActive>("isActive");
  });

  b.Class<TransformFollowController>("TransformFollowController", [](auto& c) {
    using T = TransformFollowController;
    // The two Active forms differ by the float in the middle, giving two or three arguments. The
    // bool is last in both, so a script that adds the float must insert it before the bool and not
    // append it.
    c.template Method<&T::SetTarget>("SetTarget")
        .template Method<&T::SetActive>("SetActive")
        .template Method<static_cast<void (T::*)(engine::Transform*, bool)>(&T::Active)>("Active")
        .template Method<static_cast<void (T::*)(engine::Transform*, float, bool)>(&T::Active)>("Active")
        .template Method<&T::SetUpdatePosY>("SetUpdatePosY")
        .template Method<&T::SetUpdateRotation>("SetUpdateRotation")
        .template Field<&T::isActive>("isActive")
        .template Field<&T::posY>("posY");
  });
}

}  // namespace

// The delegates and the two ExTween types are bound here, and the remaining types in BindUITween
// and BindMotion. All of them write to the same table, so script names must not clash across the
// three functions.
void ExportTweens(BinderTable& b) {
  // These delegates are registered under the names of the types that declare them, not as
  // System.Func forms, so scripts construct them by those names.
  b.Delegate<Vector2(float)>("ExTween.PositionDelegate");
  b.Delegate<float(float)>("ExTween.AlphaDelegate");
  // The signature is the same as System.Action's, but a script that names OnCompleteDel needs an
  // entry under that exact name.
  b.Delegate<void()>("TweenEx.TweenInterface.OnCompleteDel");

  b.Class<TweenInterface>("TweenEx.TweenInterface", [](auto& c) {
    // SelfMethod entries are free functions that take the handle as their first parameter and
    // return a shared handle for chaining. SDCancel is bound straight to the native method,
    // without the Shared() step. The id comes through HandleId as a double, the form the id
    // functions of ExTween expect.
    c.template Getter<&HandleId>("id")
        .template Getter<&TweenInterface::IsDestroy>("IsDestroy")
        .template Getter<&TweenInterface::gameObject>("gameObject")
        .template SelfMethod<&SetLoopMode>("SetLoopMode")
        .template SelfMethod<&SetLoop>("SetLoop")
        .template SelfMethod<&SetPingPong>("SetPingPong")
        .template SelfMethod<&SetOnComplete>("SetOnComplete")
        .template SelfMethod<&HandlePause>("Pause")
        .template SelfMethod<&HandleResume>("Resume")
        .template Method<&TweenInterface::SDCancel>("SDCancel")
        .template Getter<&HandleLoopMode>("loopMode");
  });

  // The entries that start a tween all go through Shared, so scripts never receive the raw
  // TweenInterface pointer from them. An entry added without that wrapper would hand out a pointer
  // that can outlive its runner's pools.
  b.Class<ExTween>("ExTween", [](auto& c) {
    // The aliases in the casts describe parameter lists, not operations, so MoveObject also
    // selects the GameObject forms of Scale and Rotate, and ScaleTransform the Transform forms of
    // Rotate and RotateLocal. Functions without a cast rely on having a single overload: if
    // FuncMove gained a second one, its address would become ambiguous and the line would need a
    // cast. Where two overloads share a script name, the first argument tells them apart, such as
    // a GameObject or a RectTransform for Move. Init, closestRot and GetJumpVal are bound without
    // the wrapper.
    c.template StaticGetter<&ExTween::Instance>("Instance")
        .template Method<&ExTween::Init>("Init")
        .template Method<&ExTween::closestRot>("closestRot")
        .template Method<&ExTween::GetJumpVal>("GetJumpVal")
        .template Method<&Shared<&ExTween::FuncMove>::Call>("FuncMove")
        .template Method<&Shared<static_cast<MoveObject>(&ExTween::Move)>::Call>("Move")
        .template Method<&Shared<static_cast<MoveRect>(&ExTween::Move)>::Call>("Move")
        .template Method<&Shared<&ExTween::MoveLocal>::Call>("MoveLocal")
        .template Method<&Shared<&ExTween::MoveLocalLookAt>::Call>("MoveLocalLookAt")
        .template Method<&Shared<&ExTween::MoveLocalX>::Call>("MoveLocalX")
        .template Method<&Shared<&ExTween::MoveLocalY>::Call>("MoveLocalY")
        .template Method<&Shared<&ExTween::MoveLocalZ>::Call>("MoveLocalZ")
        .template Method<&Shared<static_cast<AxisRect>(&ExTween::MoveX)>::Call>("MoveX")
        .template Method<&Shared<static_cast<AxisRect>(&ExTween::MoveY)>::Call>("MoveY")
        .template Method<&Shared<static_cast<MoveObject>(&ExTween::Scale)>::Call>("Scale")
        .template Method<&Shared<static_cast<ScaleTransform>(&ExTween::Scale)>::Call>("Scale")
        .template Method<&Shared<static_cast<MoveObject>(&ExTween::Rotate)>::Call>("Rotate")
        .template Method<&Shared<static_cast<ScaleTransform>(&ExTween::Rotate)>::Call>("Rotate")
        .template Method<&Shared<&ExTween::RotateMinAngle>::Call>("RotateMinAngle")
        .template Method<&Shared<static_cast<MoveObject>(&ExTween::RotateLocal)>::Call>("RotateLocal")
        .template Method<&Shared<static_cast<ScaleTransform>(&ExTween::RotateLocal)>::Call>("RotateLocal")
        .template Method<&Shared<static_cast<AxisObject>(&ExTween::RotateLocalX)>::Call>("RotateLocalX")
        .template Method<&Shared<static_cast<AxisObject>(&ExTween::RotateLocalY)>::Call>("RotateLocalY")
        .template Method<&Shared<&ExTween::RotateLocalMinAngle>::Call>("RotateLocalMinAngle")
        .template Method<&Shared<static_cast<AlphaGraphic>(&ExTween::Alpha)>::Call>("Alpha")
        .template Method<&Shared<static_cast<AlphaSprite>(&ExTween::Alpha)>::Call>("Alpha")
        .template Method<&Shared<static_cast<ColorGraphic>(&ExTween::Color)>::Call>("Color")
        .template Method<&Shared<static_cast<ColorSprite>(&ExTween::Color)>::Call>("Color")
        .template Method<&Shared<&ExTween::JumpVal>::Call>("JumpVal")
        .template Method<&Shared<&ExTween::SliderMove>::Call>("SliderMove")
        .template Method<&Shared<&ExTween::SliderMoveDirect>::Call>("SliderMoveDirect")
        .template Method<&Shared<&ExTween::ImageFillAmount>::Call>("ImageFillAmount")
        .template Method<&Shared<&ExTween::CreateSizeDelta>::Call>("CreateSizeDelta")
        .template Method<&Shared<&ExTween::CreateSizeDeltaX>::Call>("CreateSizeDeltaX")
        .template Method<&Shared<&ExTween::CreateSizeDeltaY>::Call>("CreateSizeDeltaY")
        .template Method<&CancelObject>("Cancel")
        .template Method<&CancelId>("Cancel")
        .template Method<&PauseId>("Pause")
        .template Method<&ResumeId>("Resume");
  });

  // These helpers only add to the table and return nothing, so a new group of types can follow the
  // same pattern with a function of its own called from here.
  BindUITween(b);
  BindMotion(b);
}

}  // namespace Lumora::GameFramework::LuaExport
