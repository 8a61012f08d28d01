// AvatarWorldMarchPlayer: a march figure of the world map: walks to a point
// ahead, attacks there for a while, walks back, and again, playing through
// its animator proxy.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "fx/avatar/AnimatorProxy.h"

namespace Lumora::GameFramework {

class AvatarWorldMarchPlayer : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AvatarWorldMarchPlayer"; }

  void Play();
  void Stop();
  void ResetPosition();
  static void PlayAll();
  static void StopAll();
  static void ResetAll();
  static const std::vector<AvatarWorldMarchPlayer*>& All() { return s_players; }

  engine::Vector3 targetOffset{0.0f, 0.0f, 2.0f};
  float moveSpeed = 2.0f;
  float pauseDuration = 5.0f;
  engine::Vector3 startPoint;
  engine::Vector3 targetPoint;
  bool movingTowardsTarget = true;
  float pauseTimer = 0.0f;
  bool isAttack = false;
  bool isInStop = true;
  engine::Ref<AnimatorProxy> animatorProxy;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayName(const std::string& name);
  static inline std::vector<AvatarWorldMarchPlayer*> s_players;
};

}  // namespace Lumora::GameFramework
