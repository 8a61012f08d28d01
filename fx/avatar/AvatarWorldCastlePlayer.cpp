/*
 * Starts the "idle" state on castle figures, singly or all together, through a static list that
 * each figure joins in Awake and leaves in OnDestroy.
 */
#include "fx/avatar/AvatarWorldCastlePlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace Lumora::GameFramework {

void AvatarWorldCastlePlayer::Awake() { s_players.push_back(this); }

void AvatarWorldCastlePlayer::OnDestroy() { std::erase(s_players, this); }

void AvatarWorldCastlePlayer::Start() {
  animatorProxy = gameObject()->GetOrAddComponent<AnimatorProxy>();
}

void AvatarWorldCastlePlayer::PlayAnimation(const std::string& name, float randomVal) {
  // While the proxy is unset, as it is before Start unless assigned, the request is dropped.
  if (AnimatorProxy* proxy = animatorProxy.Get()) proxy->Play(name, -1, randomVal);
}

void AvatarWorldCastlePlayer::RandomPlay() { PlayAnimation("idle", engine::Random::value()); }

void AvatarWorldCastlePlayer::ResetIdle() { PlayAnimation("idle", 0.0f); }

void AvatarWorldCastlePlayer::RandomPlayAll() {
  const float r = engine::Random::value();
  // A copy, so a change to s_players during the walk does not invalidate the loop's iterators.
  const std::vector<AvatarWorldCastlePlayer*> players = s_players;
  for (AvatarWorldCastlePlayer* p : players) p->PlayAnimation("idle", r);
}

void AvatarWorldCastlePlayer::ResetIdleAll() {
  const std::vector<AvatarWorldCastlePlayer*> players = s_players;
  for (AvatarWorldCastlePlayer* p : players) p->ResetIdle();
}

}  // namespace Lumora::GameFramework
