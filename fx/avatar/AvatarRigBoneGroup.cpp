#include "fx/avatar/AvatarRigBoneGroup.h"

#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

void AvatarRigBoneGroup::Init(engine::Texture2D* texture) {
  m_texture = texture;
  m_transforms = engine::TransformAccessArray(m_capacity);
}

void AvatarRigBoneGroup::Complete() {
  m_handle.Complete();
  m_job.Offsets.reset();
}

const AvatarRigBoneGroup::AvatarInfo* AvatarRigBoneGroup::Info(AvatarRig* rig) const {
  auto it = m_avatarToInfoDict.find(rig);
  return it == m_avatarToInfoDict.end() ? nullptr : it->second.get();
}

void AvatarRigBoneGroup::AddTarget(AvatarRig* rig) {
  Complete();
  const int n = static_cast<int>(rig->Bones.size());
  if (m_capacity < n + m_transforms.length()) {
    m_capacity = m_capacity * 2 + 1;
    m_transforms.SetCapacity(m_capacity);
  }
  auto& slot = m_avatarToInfoDict[rig];
  if (!slot) slot = std::make_unique<AvatarInfo>();
  AvatarInfo& info = *slot;
  info.indexes.assign(static_cast<size_t>(n), 0);
  info.ids.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    engine::Transform* bone = rig->Bones[static_cast<size_t>(i)].Get();
    if (!bone) continue;
    ++m_id;
    info.indexes[static_cast<size_t>(i)] = m_transforms.length();
    info.ids[static_cast<size_t>(i)] = m_id;
    m_ids.push_back(m_id);
    m_idToAvatarInfoDict[m_id] = &info;
    m_transforms.Add(bone);
  }
}

void AvatarRigBoneGroup::RemoveTarget(AvatarRig* rig) {
  Complete();
  auto it = m_avatarToInfoDict.find(rig);
  if (it == m_avatarToInfoDict.end()) return;
  AvatarInfo& info = *it->second;
  for (size_t i = 0; i < info.ids.size(); ++i) {
    if (info.ids[i] == 0) continue;
    const int slot = info.indexes[i];
    const int last = m_transforms.length() - 1;
    m_transforms.RemoveAtSwapBack(slot);
    m_idToAvatarInfoDict.erase(info.ids[i]);
    if (slot != last) {
      const int moved = m_ids[static_cast<size_t>(last)];
      if (auto found = m_idToAvatarInfoDict.find(moved); found != m_idToAvatarInfoDict.end()) {
        AvatarInfo& other = *found->second;
        for (size_t b = 0; b < other.ids.size(); ++b) {
          if (other.ids[b] == moved) other.indexes[b] = slot;
        }
      }
      m_ids[static_cast<size_t>(slot)] = moved;
    }
    m_ids.pop_back();
  }
  m_avatarToInfoDict.erase(it);
}

void AvatarRigBoneGroup::Update() {
  Complete();
  const int n = m_transforms.length();
  engine::Texture2D* texture = m_texture.Get();
  if (n == 0 || !texture || texture->format() != engine::TextureFormat::RGBAHalf) return;
  auto offsets = std::make_shared<std::vector<int>>(static_cast<size_t>(n), -1);
  for (const auto& [rig, info] : m_avatarToInfoDict) {
    const std::vector<int>& boneOffsets = rig->BoneOffsets();
    for (size_t i = 0; i < info->ids.size(); ++i) {
      if (info->ids[i] == 0 || i >= boneOffsets.size()) continue;
      (*offsets)[static_cast<size_t>(info->indexes[i])] = boneOffsets[i];
    }
  }
  m_job.Rigs = texture->GetRawTextureData().data();
  m_job.TexelCount = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height());
  m_job.Offsets = offsets;
  const AvatarBoneTransformJob job = m_job;
  // The job writes every pose it touches: no snapshot to read.
  m_handle = engine::JobSystem::Schedule(
      m_transforms, [job](int index, engine::TransformAccess& transform) { job.Execute(index, transform); }, 64,
      false);
}

void AvatarRigBoneGroup::Dispose() {
  Complete();
  m_texture.Reset();
  m_transforms.Dispose();
  m_ids.clear();
  m_avatarToInfoDict.clear();
  m_idToAvatarInfoDict.clear();
}

}  // namespace Lumora::GameFramework
