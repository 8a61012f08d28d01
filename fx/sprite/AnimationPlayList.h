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

// The inverse-kinematics package as far as the client drives it: three
// solver components (look-at, cyclic coordinate descent, forward and backward
// reaching), each an enabled flag and a solver with its position weight
// (0..1, how far the solution is blended in); the look-at solver has a target.
struct IKSolver {
  float IKPositionWeight = 1.0f;
};

struct LookAtIKSolver : IKSolver {
  engine::Ref<engine::Transform> target;
};

// The look-at component carrying the solver.
class LookAtIK : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LookAtIK"; }
  LookAtIKSolver solver;
};

class CCDIK : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CCDIK"; }
  IKSolver solver;
};

class FABRIK : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "FABRIK"; }
  IKSolver solver;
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
