// The bone group of one bone texture: every job-path rig of that texture
// keeps its bone transforms in the group's transform array, one slot per
// bone with a transform, and after each tick one job writes them all.
// Bone ids start at 1 and are never reused (also across a pooled reuse);
// a removed rig's slots are refilled from the end. Every operation but
// Count first completes the job scheduled by the previous Update.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/JobSystem.h"
#include "engine/Texture2D.h"
#include "fx/avatar/AvatarBoneTransformJob.h"

namespace Lumora::GameFramework {

class AvatarRig;

class AvatarRigBoneGroup {
 public:
  struct AvatarInfo {
    std::vector<int> indexes;  // per entry of the rig's Bones: its slot
    std::vector<int> ids;      // per entry: its bone id, 0 without a transform
  };

  void Init(engine::Texture2D* texture);
  void AddTarget(AvatarRig* rig);
  void RemoveTarget(AvatarRig* rig);
  void Update();
  void Complete();
  void Dispose();
  int Count() const { return static_cast<int>(m_avatarToInfoDict.size()); }

  // For tests and diagnostics.
  int SlotCount() const { return m_transforms.length(); }
  int Capacity() const { return m_capacity; }
  int LastId() const { return m_id; }
  const std::vector<int>& Ids() const { return m_ids; }
  engine::Transform* SlotTransform(int slot) const { return m_transforms[slot]; }
  const AvatarInfo* Info(AvatarRig* rig) const;
  const engine::Texture2D* texture() const { return m_texture.Get(); }

 private:
  engine::Ref<engine::Texture2D> m_texture;
  int m_capacity = 3;
  int m_id = 0;
  engine::TransformAccessArray m_transforms;
  std::vector<int> m_ids;
  std::map<AvatarRig*, std::unique_ptr<AvatarInfo>> m_avatarToInfoDict;
  std::unordered_map<int, AvatarInfo*> m_idToAvatarInfoDict;
  AvatarBoneTransformJob m_job;
  engine::JobHandle m_handle;
};

}  // namespace Lumora::GameFramework
