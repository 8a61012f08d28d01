// AvatarWorldCastlePlayer: a castle figure of the world map idling through its
// animator proxy, at a random phase or from the start.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "fx/avatar/AnimatorProxy.h"

namespace Lumora::GameFramework {

class AvatarWorldCastlePlayer : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AvatarWorldCastlePlayer"; }

  void PlayAnimation(const std::string& name, float randomVal);
  void RandomPlay();
  void ResetIdle();
  // One phase, from the engine's seeded source, for every castle figure.
  static void RandomPlayAll();
  static void ResetIdleAll();
  static const std::vector<AvatarWorldCastlePlayer*>& All() { return s_players; }

  engine::Ref<AnimatorProxy> animatorProxy;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline std::vector<AvatarWorldCastlePlayer*> s_players;
};

}  // namespace Lumora::GameFramework
