// GPUBakedAnimConfig: what the baking step wrote for one vertex-animated
// model, read from its JSON data asset: the texture regions per mesh (or
// rig), clip and texture type, the clips' timing and texture rows, the rig's
// bone names and the effect joints' matrices per baked frame.
//
// The JSON uses the record field names ("modelName", "texConfigs",
// "clipConfigs", "allBones", "vfxJointConfigs", ...); a 2-vector is [x, y],
// a matrix 16 numbers in column order. A missing or malformed field keeps its
// default; a record that is not an object is skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Matrix4x4.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

// Which baked texture an element describes.
enum class ConfigType { Vert = 0, Normal = 1, Rig = 2 };

// The encoding of a baked texture.
enum class AnimUsage {
  AnimUsage_VertexPos_FP16 = 0,
  AnimUsage_VertexPos_INT8 = 0,
  AnimUsage_VertexNormal_INT8 = 1,
  AnimUsage_RigMatrix_FP16 = 2,
};

struct GPUBakedAnimConfigElem {
  std::string elemName;
  std::string meshName;  // empty for the rig's elements
  std::string animName;
  ConfigType configType = ConfigType::Vert;
  std::string animTexturePath;
  int animTextureArrayIdx = 0;
  AnimUsage animUsage = AnimUsage::AnimUsage_VertexPos_FP16;
  engine::Vector2 vertPosRange;
  int mTexDimensionX = 0;
  int dataElemCount = 0;
  float baseXPos = 0.0f;
  float baseYPos = 0.0f;
  float dataElemXOffset = 0.0f;
  std::vector<std::string> rigNames;
};

struct ClipConfigElem {
  std::string animName;
  int frameCount = 0;
  float speed = 1.0f;
  float duration = 0.0f;
  float animTexXOffset = 0.0f;
  float animTexYOffset = 0.0f;
  float animTexYLength = 0.0f;
  bool loop = false;
};

struct FrameMatrix {
  int frameIdx = 0;
  engine::Matrix4x4 localToWorldMatrix = engine::Matrix4x4::Identity();
};

struct VfxJointFrameInfo {
  std::string vfxJointName;
  std::vector<FrameMatrix> frameMatrix;
};

struct VfxJointConfigElem {
  std::string clipName;
  std::vector<VfxJointFrameInfo> jointMatrix;
};

class GPUBakedAnimConfig {
 public:
  std::string modelName;
  std::vector<GPUBakedAnimConfigElem> texConfigs;
  std::vector<ClipConfigElem> clipConfigs;  // the first is shown at creation
  std::vector<std::string> allBones;        // bone-id order
  std::vector<VfxJointConfigElem> vfxJointConfigs;

  static std::shared_ptr<const GPUBakedAnimConfig> FromJson(const engine::Json& data);

  // The configuration read from a loaded data asset, read once per asset
  // while someone holds it; null for null.
  static std::shared_ptr<const GPUBakedAnimConfig> Of(engine::DataAsset* asset);
  // Forgets the cached readings (the process reset).
  static void ResetCache();
};

}  // namespace Lumora::GameFramework
