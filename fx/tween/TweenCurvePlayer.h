// TweenCurvePlayer: plays one move, scale or turn of its own object on the
// tween package, eased by one curve of its list. Templates bind Play to a
// button or an animation event; each Play starts a new tween (the last one
// is not cancelled).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {

class TweenCurvePlayer : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TweenCurvePlayer"; }
  void Transfer(engine::Serializer& s) override;

  // Starts the tween; a curveIndex outside `curves` logs an error and starts
  // nothing, as does an action it does not play.
  void Play();

  std::vector<engine::AnimationCurve> curves;
  int curveIndex = 0;
  engine::TweenAction tweenAction = engine::TweenAction::MOVE_X;
  float to = 0.0f;
  float toY = 0.0f;
  float toZ = 0.0f;
  float time = 1.0f;
};

}  // namespace Lumora::GameFramework
