// GPUAnimator: plays the baked vertex-texture clips of one model. It keeps
// the clip's timing in a GPUAnimUpdater, cross-fades from the previous clip
// and writes the shader values below into its renderers' property blocks,
// or into their instance-batch slots when a renderer carries a
// MultiMatInstanceRegister. In vertex mode the main renderers use the
// vertex material; in rig mode the rig material, and rigid joint meshes
// follow their bone.
//
// Written values: at each Play "_TexArrayIdx" and "_PosRange" (vertex mode),
// "_OffsetX" and "_PreOffsetX" (the renderer's own previous offset; the
// first Play writes the current one); at Play and every update "_AnimY", and
// while a fade runs "_PreAnimY" and "_BlendWeight". Joint renderers in rig
// mode get "_RigTex" on their material, "_JointBoneId", the offsets and
// "_LocalScaleMatrix" at Play, and "_RootLocalToWorld" every update. The
// material keyword "ANIM_BLENDING" is on while a cross-fade runs; the global
// keyword "ANIM_IS_PLAYING" is enabled at every Play and never disabled.
//
// Errors: a missing model entry, a clip of length 0 and a region the index
// lacks throw std::runtime_error to the caller (a script gets a Lua error).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Texture2D.h"
#include "engine/Texture2DArray.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/GPUAnimUpdater.h"
#include "fx/gpuanim/GPUBakedAnimConfig.h"
#include "fx/gpuanim/GPURuntimeAnimConfigs.h"

namespace Lumora::GameFramework {

class MultiMatInstanceRegister;

enum class FadeTimeType { Time = 0, NormalizedTime = 1 };

struct MeshToJointName {
  std::string jointName;
  engine::Ref<engine::MeshRenderer> mr;
};

class GPUAnimator : public engine::Behaviour {
 public:
  static constexpr const char* kw_play = "ANIM_IS_PLAYING";
  static constexpr const char* kw_blend = "ANIM_BLENDING";

  // Shader-property ids, resolved once.
  struct PropertyIds {
    int pn_v2_range, pn_tex2d_vert, pn_tex2d_normal, pn_tex_rig, pn_int_texidx, pn_int_joint_boneid,
        pn_float_offsetX, pn_float_offsetX_pre, pn_float_sampleY, pn_float_sampleY_pre, pn_float_blendweight,
        pn_matrix_ls, pn_matrix_l2w_root;
  };
  static const PropertyIds& Ids();

  std::string TypeName() const override { return "GPUAnimator"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::DataAsset> mConfigFromAsset;
  std::string CurAnimName;
  engine::Ref<engine::Material> vertAnimMat;
  engine::Ref<engine::Material> rigAnimMat;
  engine::Ref<engine::Material> jointAnimMat;  // kept for the baking step
  float GlobalSpeed = 1.0f;
  bool RigMode = false;
  bool baking = false;
  std::vector<engine::Ref<engine::MeshRenderer>> mMRs;
  std::vector<MeshToJointName> objMesh2JointNameList;

  void Play(const std::string& animName, float fadeTime, FadeTimeType fadeTimeType);
  // Shows the clip's first frame without advancing.
  void PlayOnce(const std::string& animName);
  void Stop();
  void Pause();
  void Resume();
  void UpdateAnimator(float deltaTime);

  bool GetClipConfig(const std::string& animName, const ClipConfigElem*& clip) const;
  void SetRigMode(bool rigMode);
  void ResetRigModeAndMat(bool rigMode);
  // Refuses (and says so) when the material of the mode it would switch to is missing.
  void ToggleRigMode();
  void SetClipPlayEndCallback(std::function<void(const std::string&)> callback) {
    mClipPlayEndCallback = std::move(callback);
  }
  void SetClipPlayTimeCallback(std::function<void(const std::string&, float, float)> callback);

  // The joint's world matrix: root local-to-world times the baked joint matrix.
  engine::Matrix4x4 GetVfxMatrix(const std::string& clipName, const std::string& vfxJointName,
                                 float normalizedTime) const;
  void GetVfxMatrixWithPosAndRot(const std::string& clipName, const std::string& vfxJointName, float normalizedTime,
                                 engine::Vector3& position, engine::Quaternion& rotation) const;
  void GetVfxMatrixCurClipAndTime(const std::string& vfxJointName, engine::Vector3& position,
                                  engine::Quaternion& rotation) const;

  static void SetKeywordEnable(const std::string& keyword, bool enabled);
  static void SetKeywordEnable(engine::Material* mat, const std::string& keyword, bool enabled);
  void SetKeywordEnableOnCurMeshRenderer(const std::string& keyword, bool enabled);
  void RegisterMultiMatInst() {}

  const GPUAnimUpdater* updater() const { return mUpdater.get(); }
  const GPURuntimeAnimConfig_Prefab* prefabAnimConfig() const { return mPrefabAnimConfig; }
  int64_t configHash() const { return mConfigHash; }
  float curT() const { return m_curT; }
  float preT() const { return m_preT; }
  float playWeight() const { return m_playWeight; }
  bool lastRigMode() const { return m_lastRigMode; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SaveClipInfo(const std::string& animName);
  void ResetMaterialProperty(const std::string& animName);
  void ResetJointMaterialProperty(const std::string& animName);
  void UpdatePropToMat();
  void UpdatePropToJointMat(bool withTime);
  int BoneId(const std::string& jointName) const;
  void InstallTimeCallback();

  // Value routing: a renderer's batch slot or its property block.
  void OpenValues(engine::MeshRenderer* mr);
  void CloseValues(engine::MeshRenderer* mr);
  void WriteFloat(int id, float value);
  void WriteVector(int id, const engine::Vector4& value);
  void WriteMatrix(int id, const engine::Matrix4x4& value);
  MultiMatInstanceRegister* FindRegister(engine::MeshRenderer* mr);

  bool m_lastRigMode = false;
  float lastSpeed = 1.0f;
  float lastXOffset = 0.0f;
  float curXOffset = 0.0f;
  float animSpeed = 1.0f;
  float animDuration = 0.0f;
  float animTexYOffset = 0.0f;
  float animTexYLength = 0.0f;
  float preAnimTexYLength = 0.0f;
  float preAnimTexYOffset = 0.0f;
  bool loop = false;
  engine::Ref<engine::Transform> trans;
  int64_t mConfigHash = 0;
  std::function<void(const std::string&)> mClipPlayEndCallback;
  std::function<void(const std::string&, float, float)> mClipPlayTimeCallback;
  std::unordered_map<engine::MeshRenderer*, engine::Ref<MultiMatInstanceRegister>> mr2register;
  // The map's last answer: most animators drive one renderer, asked every frame.
  engine::MeshRenderer* m_lastRegisterMr = nullptr;
  engine::Ref<MultiMatInstanceRegister> m_lastRegister;
  MultiMatInstanceRegister* curRegister = nullptr;
  std::shared_ptr<const GPUBakedAnimConfig> mConfig;
  GPURuntimeAnimConfig_Prefab* mPrefabAnimConfig = nullptr;
  std::unique_ptr<GPUAnimUpdater> mUpdater;
  engine::MaterialPropertyBlock mProps;
  engine::Ref<engine::Texture2DArray> vertPosTex;
  engine::Ref<engine::Texture2DArray> normTex;
  engine::Ref<engine::Texture2D> rigTex;
  float m_curT = 0.0f;
  float m_preT = 0.0f;
  float m_playWeight = 0.0f;
  std::vector<engine::Ref<engine::MeshRenderer>> availableJointMrArray;
  // Each main renderer's offset of the previous Play.
  std::unordered_map<engine::MeshRenderer*, float> m_preOffsets;
};

}  // namespace Lumora::GameFramework
