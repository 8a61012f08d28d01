/*
 * Turns the component's stored settings into one package tween on its own object. Play checks the
 * action number, then the curve index, picks the package call from the action, and last puts the
 * chosen curve on the handle that call returned. Both checks come before the switch, so a play
 * they refuse starts no tween.
 */
#include "fx/tween/TweenCurvePlayer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

using engine::TweenAction;
using engine::TweenHandle;
using engine::TweenPackage;

void TweenCurvePlayer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("curves", curves);
  s.Field("curveIndex", curveIndex);
  s.Field("tweenAction", tweenAction);
  s.Field("to", to);
  s.Field("toY", toY);
  s.Field("toZ", toZ);
  s.Field("time", time);
}

void TweenCurvePlayer::Play() {
  const auto action = static_cast<uint32_t>(tweenAction);
  // The cast makes a negative stored number huge, so one comparison refuses both ends: -1 becomes
  // 4294967295. This return is silent and comes before the curve check, so nothing is logged for
  // it.
  if (action > 40u) return;
  // Valid indices run from 0 to size - 1: with two curves, 0 and 1 pass and 2 is logged. An empty
  // list refuses every index.
  if (curveIndex < 0 || curveIndex >= static_cast<int>(curves.size())) {
    engine::Debug::LogErrorFormat("TweenCurvePlayer on '{}': curve {} of {} does not exist", gameObject()->Name(),
                           curveIndex, curves.size());
    return;
  }
  const engine::AnimationCurve& curve = curves[static_cast<size_t>(curveIndex)];
  engine::GameObject* go = gameObject();
  const engine::Vector3 all(to, toY, toZ);
  TweenHandle h;
  switch (tweenAction) {
    case TweenAction::MOVE_X: h = TweenPackage::MoveAxis(go, 0, to, time); break;
    // The single-axis actions read "to" whatever the axis: MOVE_Y goes to "to", not toY. toY and
    // toZ count only for the whole-vector actions below.
    case TweenAction::MOVE_Y: h = TweenPackage::MoveAxis(go, 1, to, time); break;
    case TweenAction::MOVE_Z: h = TweenPackage::MoveAxis(go, 2, to, time); break;
    case TweenAction::MOVE_LOCAL_X: h = TweenPackage::MoveLocalAxis(go, 0, to, time); break;
    case TweenAction::MOVE_LOCAL_Y: h = TweenPackage::MoveLocalAxis(go, 1, to, time); break;
    case TweenAction::MOVE_LOCAL_Z: h = TweenPackage::MoveLocalAxis(go, 2, to, time); break;
    case TweenAction::SCALE_X: h = TweenPackage::ScaleAxis(go, 0, to, time); break;
    case TweenAction::SCALE_Y: h = TweenPackage::ScaleAxis(go, 1, to, time); break;
    case TweenAction::SCALE_Z: h = TweenPackage::ScaleAxis(go, 2, to, time); break;
    case TweenAction::ROTATE_X: h = TweenPackage::RotateAxis(go, 0, to, time); break;
    case TweenAction::ROTATE_Y: h = TweenPackage::RotateAxis(go, 1, to, time); break;
    case TweenAction::ROTATE_Z: h = TweenPackage::RotateAxis(go, 2, to, time); break;
    case TweenAction::MOVE: h = TweenPackage::Move(go, all, time); break;
    case TweenAction::MOVE_LOCAL: h = TweenPackage::MoveLocal(go, all, time); break;
    case TweenAction::ROTATE: h = TweenPackage::Rotate(go, all, time); break;
    case TweenAction::ROTATE_LOCAL: h = TweenPackage::RotateLocal(go, all, time); break;
    case TweenAction::SCALE: h = TweenPackage::Scale(go, all, time); break;
    default: return;  // an action it does not play
  }
  h.SetEaseCurve(curve);
}

}  // namespace Lumora::GameFramework
