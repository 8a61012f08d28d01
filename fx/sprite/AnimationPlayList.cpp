#include "fx/sprite/AnimationPlayList.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void AnimationPlayList::Start() { animation = GetComponent<engine::Animation>(); }

void AnimationPlayList::LateUpdate() {
  engine::Animation* anim = animation.Get();
  if (!anim || curIndex == lastIndex) return;
  if (curIndex >= 0 && static_cast<size_t>(curIndex) < AnimNames.size()) anim->Play(AnimNames[static_cast<size_t>(curIndex)]);
  lastIndex = curIndex;
}

void LookAtIKController::Awake() {
  if (LookAtIK* ik = ikCmpt.Get()) ikSolver = &ik->solver;
}

void LookAtIKController::SetLookAtTarget(engine::Transform* target) {
  // The solver lives in its component: gone with it.
  if (!ikCmpt) {
    ikSolver = nullptr;
    return;
  }
  if (ikSolver) ikSolver->target = target;
}

}  // namespace Lumora::GameFramework
