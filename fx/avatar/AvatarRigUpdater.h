// The rig updater: ticks every enabled bone-texture rig and sprite avatar at
// 30 Hz from the time timers of ExTimer, then has each bone group write its
// job-path bones. Created on first use, it stays registered with the timer
// service for the life of the process.
//
// The targets advance by the game time since the updater's previous tick
// (the first tick by the timer pass's dt), so that a shorter-period timer on
// the same list, which makes passes come more often, does not slow rigs.
// A tick walks a snapshot of the targets: a handler that enables or
// disables rigs changes the next tick, not this one.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ExTimer.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "fx/avatar/AvatarRigBoneGroup.h"
#include "fx/avatar/IAvatarRig.h"

namespace engine {
class Texture2D;
}

namespace Lumora::GameFramework {

class AvatarRig;

class AvatarRigUpdater final : public Singleton<AvatarRigUpdater>, public ICoTimer {
 public:
  // The job path's global switch, copied from the tuning asset by
  // GameSettingData.Apply; a rig reads it once, when it is created.
  static inline bool GlobalEnableJobSystem = true;

  AvatarRigUpdater();
  ~AvatarRigUpdater() override;

  float CoTime() const override { return 0.033333335f; }
  void OnCoTimer(float dt) override;
  std::string ToString() const override { return "AvatarRigUpdater"; }

  void Update(float dt);
  void AddTarget(IAvatarRig* target);
  void RemoveTarget(IAvatarRig* target);
  void AddTargetBone(AvatarRig* rig);
  void RemoveTargetBone(AvatarRig* rig);

  bool HasTarget(IAvatarRig* target) const { return m_targetSet.count(target) != 0; }
  int TargetCount() const { return static_cast<int>(m_targets.size()); }
  AvatarRigBoneGroup* FindGroup(const engine::Texture2D* texture) const;
  int GroupCount() const { return static_cast<int>(m_boneGroupDict.size()); }
  // Completes every group's job (tests, and before the groups go).
  void CompleteAll();

 private:
  friend class Singleton<AvatarRigUpdater>;
  void UpdateAvatar(float dt);
  void UpdateBones();

  std::vector<IAvatarRig*> m_targets;  // in the order they were added
  std::unordered_set<IAvatarRig*> m_targetSet;
  std::unordered_map<const engine::Texture2D*, AvatarRigBoneGroup*> m_boneGroupDict;
  std::vector<const engine::Texture2D*> m_groupOrder;
  ObjectPool<AvatarRigBoneGroup> m_avatarBoneGroupPool{{}, [](AvatarRigBoneGroup& g) { g.Dispose(); }};
  std::vector<IAvatarRig*> m_snapshot;
  double m_lastTick = -1.0;
};

}  // namespace Lumora::GameFramework
