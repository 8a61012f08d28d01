// AnimationCurveList: a scene component holding a list of animation curves
// that designers set on a template, read by the scripts and by the battle
// bullet controller (which counts curve numbers from 1).
#pragma once

#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "luabind/Array.h"

namespace Lumora::GameFramework {

class AnimationCurveList : public engine::Behaviour {
 public:
  AnimationCurveList() = default;
  std::string TypeName() const override { return "AnimationCurveList"; }
  // Data: "curves", a list of curves.
  void Transfer(engine::Serializer& s) override;

  // May be empty; null when never set.
  cobalt::lua::ArrayRef<std::shared_ptr<engine::AnimationCurve>> curves;
};

}  // namespace Lumora::GameFramework
