// AnimationPlayList: lets an animation track play legacy clips by animating
// an index. After the frame's animation has written curIndex (late update),
// a changed index at or above 0 plays that clip; a return to -1 only re-arms.
#pragma once

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

class AnimationPlayList : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AnimationPlayList"; }
  std::vector<std::string> AnimNames;
  int curIndex = -1;
  int lastIndex = -1;
  engine::Ref<engine::Animation> animation;

 protected:
  void Start() override;
  void LateUpdate() override;
};

// The inverse-kinematics look-at solver as far as the look-at controller
// needs it: its target.
struct LookAtIKSolver {
  engine::Ref<engine::Transform> target;
};

// The look-at component carrying the solver.
class LookAtIK : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LookAtIK"; }
  LookAtIKSolver solver;
};

// Points a look-at solver at a target (null clears it).
class LookAtIKController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LookAtIKController"; }
  engine::Ref<LookAtIK> ikCmpt;
  LookAtIKSolver* ikSolver = nullptr;
  void SetLookAtTarget(engine::Transform* target);

 protected:
  void Awake() override;
};

}  // namespace Lumora::GameFramework
