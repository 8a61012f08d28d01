// ParticleGPU: plays a baked particle effect in the 3D scene. The particle
// system is stopped and its renderer switched off; a mesh renderer draws the
// pooled dummy mesh and the shader places each vertex from the data texture
// row named by "_FrameUV". The frame step (the playback clock) is shared with
// the UI particle graphic. BakeMeshCPU and the getters serve the baking tool.
#pragma once

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/GeneratedUIParticleTextureInfo.h"

namespace Lumora::GameFramework {

class ParticleGPU : public engine::Behaviour {
 public:
  // What one frame step gives: the new warm-up flag and time, whether the
  // texture changed, the "_FrameUV" vector and the rows to play.
  struct FrameStep {
    bool warmupFinished = false;
    bool textureChanged = false;
    float time = 0.0f;
    engine::Vector4 frameUV;
    engine::Texture2D* texture = nullptr;
  };

  static inline const char* const kMainTex = "_MainTex";
  static inline const char* const kFrameMatrix = "_FrameMatrix";
  static inline const char* const kFrameUV = "_FrameUV";
  static inline const char* const kDataTex = "_DataTex";
  static int s_IdMainTex();
  static int s_IdFrameMatrix();
  static int s_IdFrameUV();
  static int s_IdDataTex();
  static constexpr engine::Vector3 minimumVec3 = engine::Vector3(1e-7f, 1e-7f, 1e-7f);

  std::string TypeName() const override { return "ParticleGPU"; }
  void Transfer(engine::Serializer& s) override;

  // One step of the playback clock by the frame's delta time. The row index
  // stops at the last row, so a held last frame samples inside the data.
  static FrameStep UpdateGPUParticleMaterialProperties(const GeneratedUIParticleTextureInfo& info,
                                                       bool curWarmupFinished, float curGPUParticleTime);
  // The same with an explicit step (tests, the UI particle).
  static FrameStep StepFrame(const GeneratedUIParticleTextureInfo& info, bool curWarmupFinished,
                             float curGPUParticleTime, float dt);

  engine::Texture2D* mainTexture() const;
  engine::Material* material() const;
  void SetMaterial(engine::Material* m);
  void CheckResources();
  void BakeMeshCPU(const engine::Camera* bakeCamera);
  engine::Mesh* GetLastBakedMesh() const { return m_LastBakedMesh.Get(); }
  const engine::Matrix4x4& GetLastInvScaleRotMatrix() const { return invScaleRotMatrix; }
  void SetGPUParticleInfo(const GeneratedUIParticleTextureInfo* info);
  void UpdateMeshGPU();

  engine::Ref<engine::ParticleSystem> m_ParticleSystem;
  engine::Ref<engine::ParticleSystemRenderer> _particleSystemRenderer;
  engine::Ref<engine::MeshRenderer> _renderer;
  bool m_UseGPU = false;
  GeneratedUIParticleTextureInfo m_GPUParticleInfo;
  bool m_HasInfo = false;
  engine::Ref<engine::Mesh> m_LastBakedMesh;
  engine::Ref<engine::Mesh> m_GPUDummyMesh;
  bool m_GPUDummyMeshUploaded = false;
  engine::Matrix4x4 m_FrameMatrix = engine::Matrix4x4::Identity();
  float m_CurGPUParticleTime = 0.0f;
  bool m_warmupFinished = false;
  std::vector<engine::Ref<engine::Material>> cachedSharedMaterials;
  engine::Matrix4x4 scaleaMatrix = engine::Matrix4x4::Identity();
  engine::Matrix4x4 invScaleRotMatrix = engine::Matrix4x4::Identity();

  static engine::MaterialPropertyBlock& s_Mpb();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::ParticleSystem* particleSystem();
  void CreateDummyMesh();
};

}  // namespace Lumora::GameFramework
