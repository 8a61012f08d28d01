/*
 * Advances the registered rigs from a repeating timer in two passes: each target's own OnUpdate
 * first, then one Update per bone group, so the groups run after the rigs have moved on. Rigs on
 * the job path are also collected into groups keyed by their bone texture. The dictionary serves
 * the lookup by texture, while m_groupOrder keeps the walk in the order the groups were made. A
 * group is drawn from the pool when the first rig of a texture arrives and goes back when the last
 * one leaves.
 */
#include "fx/avatar/AvatarRigUpdater.h"

#include <algorithm>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

AvatarRigUpdater::AvatarRigUpdater() { ExTimer::Add(this); }

AvatarRigUpdater::~AvatarRigUpdater() {
  // Not ExTimer::Remove: that would create a timer host when none lives.
  if (ExTimer* timer = ExTimer::Existing()) timer->RemoveTimer(this, true);
  for (auto& [texture, group] : m_boneGroupDict) m_avatarBoneGroupPool.Release(group);
  m_boneGroupDict.clear();
}

void AvatarRigUpdater::OnCoTimer(float dt) {
  const double now = engine::Time::GameTimeAsDouble();
  // m_lastTick starts at -1, so only the first tick uses dt. A tick at 10.10 s after one at 10.05
  // s advances by 0.05 s, whatever dt says.
  const float elapsed = m_lastTick < 0.0 ? dt : static_cast<float>(now - m_lastTick);
  m_lastTick = now;
  Update(elapsed);
}

void AvatarRigUpdater::Update(float dt) {
  UpdateAvatar(dt);
  UpdateBones();
}

void AvatarRigUpdater::UpdateAvatar(float dt) {
  m_snapshot = m_targets;
  for (IAvatarRig* target : m_snapshot) {
    // One removed by an earlier target's handler is skipped.
    if (m_targetSet.count(target)) target->OnUpdate(dt);
  }
}

void AvatarRigUpdater::UpdateBones() {
  if (m_boneGroupDict.empty()) return;
  // The walk uses a copy and looks each texture up again, so a group released by an earlier
  // group's update is skipped.
  const auto order = m_groupOrder;
  for (const engine::Texture2D* texture : order) {
    if (AvatarRigBoneGroup* group = FindGroup(texture)) group->Update();
  }
}

void AvatarRigUpdater::CompleteAll() {
  for (auto& [texture, group] : m_boneGroupDict) group->Complete();
}

AvatarRigBoneGroup* AvatarRigUpdater::FindGroup(const engine::Texture2D* texture) const {
  auto it = m_boneGroupDict.find(texture);
  return it == m_boneGroupDict.end() ? nullptr : it->second;
}

void AvatarRigUpdater::AddTarget(IAvatarRig* target) {
  // A failed insert means the target is already registered; going on would tick it twice per pass.
  if (!target || !m_targetSet.insert(target).second) return;
  m_targets.push_back(target);
  if (auto* rig = dynamic_cast<AvatarRig*>(target)) AddTargetBone(rig);
}

void AvatarRigUpdater::RemoveTarget(IAvatarRig* target) {
  if (!m_targetSet.erase(target)) return;
  std::erase(m_targets, target);
  if (auto* rig = dynamic_cast<AvatarRig*>(target)) RemoveTargetBone(rig);
}

void AvatarRigUpdater::AddTargetBone(AvatarRig* rig) {
  AvatarRigConfig* config = rig->Config.Get();
  engine::Texture2D* texture = config ? config->texture.Get() : nullptr;
  // Such a rig stays a plain target: it still gets OnUpdate but belongs to no group.
  if (!rig->UseJobSystem() || rig->Bones.empty() || !texture) return;
  AvatarRigBoneGroup* group = FindGroup(texture);
  if (!group) {
    group = m_avatarBoneGroupPool.Get();
    group->Init(texture);
    m_boneGroupDict[texture] = group;
    m_groupOrder.push_back(texture);
  }
  group->AddTarget(rig);
  rig->SetGroupedTexture(texture);
}

void AvatarRigUpdater::RemoveTargetBone(AvatarRig* rig) {
  if (!rig->Config) {
    Debuger::LogErrorFormat("GPU骨骼动画配置丢失: {0}", rig->gameObject() ? rig->gameObject()->Name() : std::string());
  }
  // The texture it was grouped under, also once its configuration is gone.
  const engine::Texture2D* texture = rig->groupedTexture();
  // Cleared before the lookup, so a second call finds no texture and returns.
  rig->SetGroupedTexture(nullptr);
  AvatarRigBoneGroup* group = texture ? FindGroup(texture) : nullptr;
  if (!group) return;
  group->RemoveTarget(rig);
  if (group->Count() == 0) {
    // The dictionary and the order list must lose the texture together.
    m_boneGroupDict.erase(texture);
    std::erase(m_groupOrder, texture);
    m_avatarBoneGroupPool.Release(group);
  }
}

}  // namespace Lumora::GameFramework
