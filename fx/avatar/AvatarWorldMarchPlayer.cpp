/*
 * Walks a figure back and forth between startPoint and targetPoint with an attack pause at each
 * end. Update is a small state machine over three flags: isInStop halts it, isAttack picks the
 * pause over the walk, and movingTowardsTarget names the end it is heading for. The static calls
 * reach the figures through a list kept by Awake and OnDestroy.
 */
#include "fx/avatar/AvatarWorldMarchPlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

void AvatarWorldMarchPlayer::Awake() { s_players.push_back(this); }

void AvatarWorldMarchPlayer::OnDestroy() { std::erase(s_players, this); }

void AvatarWorldMarchPlayer::Start() {
  // Recorded here as well as in Play, so ResetPosition has a point to return to when Play was not
  // called.
  startPoint = transform()->Position();
  targetPoint = startPoint + targetOffset;
  animatorProxy = gameObject()->GetOrAddComponent<AnimatorProxy>();
}

void AvatarWorldMarchPlayer::PlayName(const std::string& name) {
  if (AnimatorProxy* proxy = animatorProxy.Get()) proxy->Play(name);
}

void AvatarWorldMarchPlayer::Update() {
  if (isInStop) return;
  const float dt = engine::Time::DeltaTime();
  if (!isAttack) {
    const engine::Vector3 destination = movingTowardsTarget ? targetPoint : startPoint;
    const engine::Vector3 position = transform()->Position();
    const engine::Vector3 toGo = destination - position;
    const float distance = toGo.Magnitude();
    // Within 0.1 counts as arrived, which is noticed on the frame after the last step.
    if (distance > 0.1f) {
      const float step = moveSpeed * dt;
      // A step that covers the rest lands exactly on the destination instead of passing it. At
      // speed 2 a 0.05 s frame steps 0.1.
      const engine::Vector3 next = distance <= step ? destination : position + toGo * (step / distance);
      transform()->SetPosition(next);
      const engine::Vector3 remaining = destination - next;
      // On the destination no direction is left to look in, so the last rotation stays.
      if (remaining.SqrMagnitude() >= 1e-10f) transform()->SetRotation(engine::Quaternion::LookRotation(remaining));
    } else {
      PlayName("Attack");
      isAttack = true;
    }
  } else {
    pauseTimer += dt;
    if (pauseDuration <= pauseTimer) {
      isAttack = false;
      pauseTimer = 0.0f;
      PlayName("Move");
      // Turned only when the pause is over, at either end, so the figure attacks at its start
      // point too.
      movingTowardsTarget = !movingTowardsTarget;
    }
  }
}

void AvatarWorldMarchPlayer::Play() {
  // The route is anchored where the figure stands now: a call in mid-walk moves both ends.
  startPoint = transform()->Position();
  targetPoint = startPoint + targetOffset;
  isAttack = false;
  isInStop = false;
  pauseTimer = 0.0f;
  movingTowardsTarget = true;
  PlayName("Attack");
  PlayName("Move");
}

void AvatarWorldMarchPlayer::Stop() {
  // isAttack and pauseTimer keep their values until Play clears them.
  isInStop = true;
  PlayName("Move");
}

void AvatarWorldMarchPlayer::ResetPosition() {
  Stop();
  transform()->SetPosition(startPoint);
  transform()->SetRotation(engine::Quaternion::Identity());
  movingTowardsTarget = true;
}

void AvatarWorldMarchPlayer::PlayAll() {
  const std::vector<AvatarWorldMarchPlayer*> players = s_players;
  for (AvatarWorldMarchPlayer* p : players) p->Play();
}

void AvatarWorldMarchPlayer::StopAll() {
  const std::vector<AvatarWorldMarchPlayer*> players = s_players;
  for (AvatarWorldMarchPlayer* p : players) p->Stop();
}

void AvatarWorldMarchPlayer::ResetAll() {
  const std::vector<AvatarWorldMarchPlayer*> players = s_players;
  for (AvatarWorldMarchPlayer* p : players) p->ResetPosition();
}

}  // namespace Lumora::GameFramework
