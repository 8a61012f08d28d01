#include "fx/gpuanim/GPUAnimator.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "fx/gpuanim/GPUAnimatorMgr.h"
#include "fx/gpuanim/MultiMatInstanceRegister.h"

namespace Lumora::GameFramework {

using engine::Shader;

const GPUAnimator::PropertyIds& GPUAnimator::Ids() {
  static const PropertyIds ids{
      Shader::PropertyToID("_PosRange"),    Shader::PropertyToID("_VertPosTex"),  Shader::PropertyToID("_NormTex"),
      Shader::PropertyToID("_RigTex"),      Shader::PropertyToID("_TexArrayIdx"), Shader::PropertyToID("_JointBoneId"),
      Shader::PropertyToID("_OffsetX"),     Shader::PropertyToID("_PreOffsetX"),  Shader::PropertyToID("_AnimY"),
      Shader::PropertyToID("_PreAnimY"),    Shader::PropertyToID("_BlendWeight"),
      Shader::PropertyToID("_LocalScaleMatrix"), Shader::PropertyToID("_RootLocalToWorld"),
  };
  return ids;
}

void GPUAnimator::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("mConfigFromAsset", mConfigFromAsset);
  s.Field("CurAnimName", CurAnimName);
  s.Field("vertAnimMat", vertAnimMat);
  s.Field("rigAnimMat", rigAnimMat);
  s.Field("jointAnimMat", jointAnimMat);
  s.Field("GlobalSpeed", GlobalSpeed);
  s.Field("RigMode", RigMode);
  s.Field("baking", baking);
  s.Field("mMRs", mMRs);
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (MeshToJointName& entry : objMesh2JointNameList) {
      engine::Json item = engine::Json::object();
      engine::Serializer inner = s.Nested(item);
      inner.Field("jointName", entry.jointName);
      inner.Field("mr", entry.mr);
      list.push_back(std::move(item));
    }
    node["objMesh2JointNameList"] = std::move(list);
    return;
  }
  auto it = node.find("objMesh2JointNameList");
  if (it == node.end() || !it->is_array()) return;
  objMesh2JointNameList.clear();
  for (engine::Json& item : *it) {
    if (!item.is_object()) continue;
    MeshToJointName entry;
    engine::Serializer inner = s.Nested(item);
    inner.Field("jointName", entry.jointName);
    inner.Field("mr", entry.mr);
    objMesh2JointNameList.push_back(std::move(entry));
  }
}

// --- creation and destruction -------------------------------------------------

void GPUAnimator::Awake() {
  Ids();
  trans = transform();
  m_lastRigMode = RigMode;
  if (!vertAnimMat && !rigAnimMat) engine::Debug::LogError("没有材质，检查一下导出是否成功，再导出一次");
  mUpdater = std::make_unique<GPUAnimUpdater>();
  // Through a copy, with a copy of the name: the callback may replace itself
  // or destroy this animator, the name with it.
  mUpdater->SetClipPlayEndCallback([this] {
    if (const auto call = mClipPlayEndCallback) call(std::string(CurAnimName));
  });
  InstallTimeCallback();
  mProps.Clear();
  if (engine::Material* rig = rigAnimMat.Get()) rigTex = rig->GetTexture("_RigTex");
  if (engine::Material* vert = vertAnimMat.Get()) {
    vertPosTex = vert->GetTextureArray("_VertPosTex");
    normTex = vert->GetTextureArray("_NormTex");
  }
  engine::DataAsset* asset = mConfigFromAsset.Get();
  mConfig = GPUBakedAnimConfig::Of(asset);
  mConfigHash = asset ? asset->InstanceId() : 0;
  GPUAnimatorMgr* mgr = GPUAnimatorMgr::Instance();
  mgr->AddGpuAnimator(mConfigHash, mConfig, this);
  if (!mgr->GetPrefabAnimConfig(mConfigHash, mPrefabAnimConfig)) {
    throw std::runtime_error(fmt::format("prefab anim config for prefab {} is missing", mConfigHash));
  }
  if (!mConfig->clipConfigs.empty()) PlayOnce(mConfig->clipConfigs.front().animName);
}

void GPUAnimator::OnDestroy() {
  if (mUpdater) mUpdater->Stop();
  mProps.Clear();
  if (GPUAnimatorMgr* mgr = GPUAnimatorMgr::instance()) mgr->DelGpuAnimator(this);
}

// --- playing --------------------------------------------------------------------

void GPUAnimator::SetClipPlayTimeCallback(std::function<void(const std::string&, float, float)> callback) {
  mClipPlayTimeCallback = std::move(callback);
  InstallTimeCallback();
}

void GPUAnimator::InstallTimeCallback() {
  if (!mUpdater) return;
  // Only while one is set: the per-update call costs every animator every frame.
  if (!mClipPlayTimeCallback) {
    mUpdater->SetClipPlayTimeCallback(nullptr);
    return;
  }
  // As the end callback: a copy of it and of the name.
  mUpdater->SetClipPlayTimeCallback([this](float time, float length) {
    if (const auto call = mClipPlayTimeCallback) call(std::string(CurAnimName), time, length);
  });
}

bool GPUAnimator::GetClipConfig(const std::string& animName, const ClipConfigElem*& clip) const {
  clip = nullptr;
  return mPrefabAnimConfig && mPrefabAnimConfig->GetClipConfig(animName, clip);
}

void GPUAnimator::SaveClipInfo(const std::string& animName) {
  const ClipConfigElem* clip = nullptr;
  if (!GetClipConfig(animName, clip)) {
    engine::Debug::LogError(fmt::format("动作不存在:{}", animName));
    return;
  }
  preAnimTexYOffset = animTexYOffset;
  preAnimTexYLength = animTexYLength;
  loop = clip->loop;
  animSpeed = clip->speed;
  animDuration = clip->duration;
  animTexYOffset = clip->animTexYOffset;
  animTexYLength = clip->animTexYLength;
  CurAnimName = animName;
}

void GPUAnimator::Play(const std::string& animName, float fadeTime, FadeTimeType fadeTimeType) {
  if (!mUpdater) throw std::runtime_error("GPUAnimator " + gameObject()->Name() + " has not been created yet");
  SaveClipInfo(animName);
  ResetMaterialProperty(animName);
  if (fadeTime > 0.0f && mUpdater->IsPlaying()) {
    if (fadeTimeType == FadeTimeType::NormalizedTime) fadeTime *= animDuration;
    std::vector<engine::Ref<engine::Material>> blended;
    for (const auto& mr : mMRs) {
      if (!mr) continue;
      if (engine::Material* mat = mr->sharedMaterial()) {
        mat->EnableKeyword(kw_blend);
        blended.emplace_back(mat);
      }
    }
    mUpdater->SetFadeCallback([blended] {
      for (const auto& mat : blended) {
        if (mat) mat->DisableKeyword(kw_blend);
      }
    });
  }
  mUpdater->Play(0.0f, animDuration, animSpeed, loop, fadeTime);
  UpdatePropToMat();
  Shader::EnableKeyword(kw_play);
}

void GPUAnimator::PlayOnce(const std::string& animName) {
  Play(animName, 0.0f, FadeTimeType::NormalizedTime);
  mUpdater->Stop();
}

void GPUAnimator::Stop() {
  if (mUpdater) mUpdater->Stop();
}

void GPUAnimator::Pause() {
  lastSpeed = GlobalSpeed;
  GlobalSpeed = 0.0f;
  if (mUpdater) mUpdater->Pause();
}

void GPUAnimator::Resume() {
  GlobalSpeed = lastSpeed;
  if (mUpdater) mUpdater->Resume();
}

void GPUAnimator::UpdateAnimator(float deltaTime) {
  if (!mUpdater) return;
  if (!mUpdater->IsPlaying()) {
    UpdatePropToJointMat(false);
    return;
  }
  if (RigMode != m_lastRigMode) {
    m_lastRigMode = RigMode;
    ResetMaterialProperty(CurAnimName);
  }
  const engine::Ref<GPUAnimator> self(this);
  mUpdater->Update(GlobalSpeed * deltaTime);
  if (!self.Get()) return;  // a callback destroyed this animator
  UpdatePropToMat();
}

// --- modes and keywords -----------------------------------------------------------

void GPUAnimator::SetRigMode(bool rigMode) {
  RigMode = rigMode;
  m_lastRigMode = rigMode;
}

void GPUAnimator::ResetRigModeAndMat(bool rigMode) {
  SetRigMode(rigMode);
  ResetMaterialProperty(CurAnimName);
}

void GPUAnimator::ToggleRigMode() {
  const bool next = !RigMode;
  if (!(next ? rigAnimMat : vertAnimMat)) {
    engine::Debug::LogWarning(fmt::format("GPUAnimator {}: no {} material to switch to", gameObject()->Name(),
                                   next ? "rig" : "vertex"));
    return;
  }
  ResetRigModeAndMat(next);
}

void GPUAnimator::SetKeywordEnable(const std::string& keyword, bool enabled) {
  if (enabled) {
    Shader::EnableKeyword(keyword);
  } else {
    Shader::DisableKeyword(keyword);
  }
}

void GPUAnimator::SetKeywordEnable(engine::Material* mat, const std::string& keyword, bool enabled) {
  if (!mat) return;
  if (enabled) {
    mat->EnableKeyword(keyword);
  } else {
    mat->DisableKeyword(keyword);
  }
}

void GPUAnimator::SetKeywordEnableOnCurMeshRenderer(const std::string& keyword, bool enabled) {
  for (const auto& mr : mMRs) {
    if (mr) SetKeywordEnable(mr->sharedMaterial(), keyword, enabled);
  }
}

// --- values -------------------------------------------------------------------------

MultiMatInstanceRegister* GPUAnimator::FindRegister(engine::MeshRenderer* mr) {
  if (mr == m_lastRegisterMr) {
    if (MultiMatInstanceRegister* reg = m_lastRegister.Get()) return reg;
  }
  auto it = mr2register.find(mr);
  if (it != mr2register.end()) {
    if (MultiMatInstanceRegister* reg = it->second.Get()) {
      m_lastRegisterMr = mr;
      m_lastRegister = it->second;
      return reg;
    }
    mr2register.erase(it);
  }
  auto* reg = mr->GetComponent<MultiMatInstanceRegister>();
  if (reg) {
    reg->Join();
    mr2register.emplace(mr, engine::Ref<MultiMatInstanceRegister>(reg));
    m_lastRegisterMr = mr;
    m_lastRegister = engine::Ref<MultiMatInstanceRegister>(reg);
  }
  return reg;
}

void GPUAnimator::OpenValues(engine::MeshRenderer* mr) {
  curRegister = FindRegister(mr);
  if (!curRegister) mr->GetPropertyBlock(mProps);
}

void GPUAnimator::CloseValues(engine::MeshRenderer* mr) {
  if (curRegister) {
    curRegister = nullptr;
    return;
  }
  mr->SetPropertyBlock(mProps);
}

void GPUAnimator::WriteFloat(int id, float value) {
  if (curRegister) {
    curRegister->SetFloat(id, value);
  } else {
    mProps.SetFloat(id, value);
  }
}

void GPUAnimator::WriteVector(int id, const engine::Vector4& value) {
  if (curRegister) {
    curRegister->SetVector(id, value);
  } else {
    mProps.SetVector(id, value);
  }
}

void GPUAnimator::WriteMatrix(int id, const engine::Matrix4x4& value) {
  if (curRegister) {
    curRegister->SetMatrix(id, value);
  } else {
    mProps.SetMatrix(id, value);
  }
}

int GPUAnimator::BoneId(const std::string& jointName) const {
  if (!mConfig) return -1;
  const auto& bones = mConfig->allBones;
  auto it = std::find(bones.begin(), bones.end(), jointName);
  return it == bones.end() ? -1 : static_cast<int>(it - bones.begin());
}

void GPUAnimator::ResetMaterialProperty(const std::string& animName) {
  const PropertyIds& ids = Ids();
  engine::Material* mat = (RigMode ? rigAnimMat : vertAnimMat).Get();
  for (const auto& mr : mMRs) {
    if (mr && mat) mr->SetSharedMaterial(mat);
  }
  curXOffset = 0.0f;
  if (!mPrefabAnimConfig) throw std::runtime_error(fmt::format("prefab anim config for prefab {} is missing", mConfigHash));
  for (const auto& ref : mMRs) {
    engine::MeshRenderer* mr = ref.Get();
    if (!mr) continue;
    OpenValues(mr);
    try {
      const GPUBakedAnimConfigElem* elem = nullptr;
      if (RigMode) {
        mPrefabAnimConfig->GetAnimTexConfig("", animName).GetConfig(ConfigType::Rig, elem);
      } else {
        mPrefabAnimConfig->GetAnimTexConfig(mr->gameObject()->Name(), animName).GetConfig(ConfigType::Vert, elem);
      }
      if (elem) {
        curXOffset = elem->baseXPos;
        if (!RigMode) {
          WriteFloat(ids.pn_int_texidx, static_cast<float>(elem->animTextureArrayIdx));
          WriteVector(ids.pn_v2_range, engine::Vector4(elem->vertPosRange.x, elem->vertPosRange.y, 0.0f, 0.0f));
        }
      }
      float& pre = m_preOffsets[mr];
      if (pre == 0.0f) pre = curXOffset;
      lastXOffset = pre;
      WriteFloat(ids.pn_float_offsetX, curXOffset);
      WriteFloat(ids.pn_float_offsetX_pre, pre);
      pre = curXOffset;
    } catch (...) {
      curRegister = nullptr;
      throw;
    }
    CloseValues(mr);
  }
  ResetJointMaterialProperty(animName);
  lastXOffset = curXOffset;
}

void GPUAnimator::ResetJointMaterialProperty(const std::string& /*animName*/) {
  const PropertyIds& ids = Ids();
  availableJointMrArray.clear();
  // The joints take the rig's offsets, the same for every main renderer in rig mode.
  const float pre = lastXOffset == 0.0f ? curXOffset : lastXOffset;
  for (const MeshToJointName& entry : objMesh2JointNameList) {
    engine::MeshRenderer* mr = entry.mr.Get();
    if (!mr || entry.jointName.empty()) continue;
    if (RigMode) {
      OpenValues(mr);
      if (engine::Material* shared = mr->sharedMaterial()) shared->SetTexture("_RigTex", rigTex.Get());
      WriteFloat(ids.pn_int_joint_boneid, static_cast<float>(BoneId(entry.jointName)));
      WriteFloat(ids.pn_float_offsetX, curXOffset);
      WriteFloat(ids.pn_float_offsetX_pre, pre);
      const engine::Transform* t = mr->transform();
      WriteMatrix(ids.pn_matrix_ls, engine::Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()));
      CloseValues(mr);
    }
    availableJointMrArray.emplace_back(mr);
  }
}

void GPUAnimator::UpdatePropToMat() {
  const PropertyIds& ids = Ids();
  const bool fading = mUpdater->IsFading();
  m_curT = mUpdater->GetNormalizedCurTime() * animTexYLength + animTexYOffset;
  if (fading) {
    m_preT = mUpdater->GetPreNormalizedTime() * preAnimTexYLength + preAnimTexYOffset;
    m_playWeight = mUpdater->GetFadeWeight();
  }
  for (const auto& ref : mMRs) {
    engine::MeshRenderer* mr = ref.Get();
    if (!mr) continue;
    OpenValues(mr);
    WriteFloat(ids.pn_float_sampleY, m_curT);
    if (fading) {
      WriteFloat(ids.pn_float_sampleY_pre, m_preT);
      WriteFloat(ids.pn_float_blendweight, m_playWeight);
    }
    CloseValues(mr);
  }
  if (RigMode) UpdatePropToJointMat(true);
}

void GPUAnimator::UpdatePropToJointMat(bool withTime) {
  if (availableJointMrArray.empty()) return;
  const PropertyIds& ids = Ids();
  const bool fading = withTime && mUpdater && mUpdater->IsFading();
  const engine::Matrix4x4 root = trans ? trans->LocalToWorldMatrix() : engine::Matrix4x4::Identity();
  for (const auto& ref : availableJointMrArray) {
    engine::MeshRenderer* mr = ref.Get();
    if (!mr) continue;
    engine::MaterialPropertyBlock block;
    mr->GetPropertyBlock(block);
    block.SetMatrix(ids.pn_matrix_l2w_root, root);
    if (withTime) {
      block.SetFloat(ids.pn_float_sampleY, m_curT);
      if (fading) {
        block.SetFloat(ids.pn_float_sampleY_pre, m_preT);
        block.SetFloat(ids.pn_float_blendweight, m_playWeight);
      }
    }
    mr->SetPropertyBlock(block);
  }
}

// --- effect joints --------------------------------------------------------------------

engine::Matrix4x4 GPUAnimator::GetVfxMatrix(const std::string& clipName, const std::string& vfxJointName,
                                            float normalizedTime) const {
  const engine::Matrix4x4 root = trans ? trans->LocalToWorldMatrix() : engine::Matrix4x4::Identity();
  if (!mPrefabAnimConfig) return root;
  return root * mPrefabAnimConfig->GetVfxJointMatrix(clipName, vfxJointName, normalizedTime);
}

void GPUAnimator::GetVfxMatrixWithPosAndRot(const std::string& clipName, const std::string& vfxJointName,
                                            float normalizedTime, engine::Vector3& position,
                                            engine::Quaternion& rotation) const {
  const engine::Matrix4x4 m = GetVfxMatrix(clipName, vfxJointName, normalizedTime);
  position = m.GetPosition();
  rotation = m.Rotation();
}

void GPUAnimator::GetVfxMatrixCurClipAndTime(const std::string& vfxJointName, engine::Vector3& position,
                                             engine::Quaternion& rotation) const {
  const float t = mUpdater ? mUpdater->GetNormalizedCurTime() : 0.0f;
  GetVfxMatrixWithPosAndRot(CurAnimName, vfxJointName, t, position, rotation);
}

}  // namespace Lumora::GameFramework
