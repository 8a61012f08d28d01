// AvatarRigConfig: the data asset of one baked model: its bone texture
// (RGBA half, one row of texels per sampled frame, three texels per bone),
// the clips with their texture bands, the bone names in texture order, named
// bind-pose offsets, clip transitions and alternative sampling regions. The
// name lookups are built on first use and dropped by Edited().
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class AvatarRigConfig final : public engine::Asset {
 public:
  struct ClipConfig {
    std::string name;
    float duration = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float yLength = 0.0f;
    uint16_t bind = 0;  // n > 0: entry n - 1 of offsets samples the bones
    bool loop = false;
    bool autoPlayNext = true;
  };
  struct BindPosesOffset {
    std::string name;
    engine::Vector2 bindPoses;
  };
  struct Transition {
    std::string name;
    std::string destination;
  };

  static AvatarRigConfig* Create(std::string name = {});
  // From a JSON data asset's fields ("clips", "bones", "binePosesOffsets",
  // "transitions", "offsets" as [x, y, z]); the texture is resolved by the caller.
  static AvatarRigConfig* FromJson(std::string name, const engine::Json& data, engine::Texture2D* texture);

  engine::Ref<engine::Texture2D> texture;
  std::vector<ClipConfig> clips;
  std::vector<std::string> bones;
  std::vector<BindPosesOffset> binePosesOffsets;
  std::vector<Transition> transitions;
  std::vector<engine::Vector3> offsets;

  bool FindClipConfig(const std::string& name, const ClipConfig*& clip);
  bool FindBoneIndex(const std::string& boneName, int& index);
  bool FindNextAnimation(const std::string& animName, std::string& nextAnimName) const;
  engine::Vector2 GetBindPoses(const std::string& name) const;
  // The arrays changed: the lookups are built again on the next use.
  void Edited();

 private:
  friend class engine::Asset;
  explicit AvatarRigConfig(std::string name) : Asset(std::move(name)) {}
  bool m_mapsBuilt = false;
  std::unordered_map<std::string, size_t> m_clips;
  std::unordered_map<std::string, int> m_bones;
  void BuildMaps();
};

}  // namespace Lumora::GameFramework
