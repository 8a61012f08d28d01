// GPUAnimPlayer: a test driver. On release of the number keys 1 to 6 it
// plays ClipName1 to ClipName6 with fadeTime as a normalised fade on the
// first vertex-texture animator among its children (else it cross-fades the
// first engine animator), and every frame it logs where the effect joint
// "v_fire" of the current clip is in the world.
#pragma once

#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "fx/gpuanim/GPUAnimator.h"

namespace Lumora::GameFramework {

class GPUAnimPlayer : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "GPUAnimPlayer"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Animator> animator;
  engine::Ref<GPUAnimator> gAnimator;
  float fadeTime = 0.1f;
  std::string ClipName1 = "idle";
  std::string ClipName2 = "run";
  std::string ClipName3 = "celebrate_1";
  std::string ClipName4 = "celebrate_2";
  std::string ClipName5 = "throw";
  std::string ClipName6 = "attack";

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PlayClip(const std::string& clip);
};

}  // namespace Lumora::GameFramework
