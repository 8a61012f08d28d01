// UIParticleGPU: shows a particle system inside a UI canvas. The system's
// own renderer is switched off; the graphic hands its canvas renderer either
// a mesh captured from the system every frame or the pooled baked dummy
// mesh with per-frame material values. Every enabled UI particle is updated
// in one pass raised just before the canvases render. Nested UI particles
// form a tree whose root's scale every child follows; a child graphic
// "[UIParticleGPU] Trail" draws the system's trails.
#pragma once

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/ui/Graphic.h"
#include "fx/gpuanim/GeneratedUIParticleTextureInfo.h"

namespace Lumora::GameFramework {

class UIParticleGPU : public engine::Graphic {
 public:
  enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };
  struct AnimatableProperty {
    std::string m_Name;
    ShaderPropertyType m_Type = ShaderPropertyType::Vector;
  };

  std::string TypeName() const override { return "UIParticleGPU"; }
  void Transfer(engine::Serializer& s) override;
  ~UIParticleGPU() override;

  engine::Texture2D* mainTexture() const override;
  engine::Material* material() const override;
  void SetMaterial(engine::Material* m) override;
  void SetRaycastTarget(bool) override { Graphic::SetRaycastTarget(false); }

  // The root's scale; setting writes this graphic's own.
  float scale() const;
  void SetScale(float value) { m_Scale = value; }
  bool ignoreParent() const { return m_IgnoreParent; }
  void SetIgnoreParent(bool value);
  bool isRoot() const { return _parent.Get() == nullptr; }
  UIParticleGPU* parent() const { return _parent.Get(); }
  const std::vector<engine::Ref<UIParticleGPU>>& children() const { return _children; }

  void SetUseGPU(bool use);
  void SetGPUParticleInfo(const GeneratedUIParticleTextureInfo* info);
  void BakeMeshCPU(const engine::Camera*) { UpdateMeshCPU(true); }
  engine::Mesh* GetLastBakedMesh() const { return _mesh.Get(); }
  const engine::Matrix4x4& GetLastInvScaleRotMatrix() const { return invScaleRotMatrix; }
  // The material the canvas draws with: a copy (owned here, the previous
  // copy destroyed) when the dummy mesh is shared or properties are animated.
  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial);

  // Updates every enabled UI particle, by index (a graphic enabled during the
  // pass is updated in it too).
  static void UpdateMeshes();
  static const std::vector<engine::Ref<UIParticleGPU>>& ActiveParticles() { return s_ActiveParticles; }
  // The listener id while subscribed, 0 otherwise (tests).
  static int subscription() { return s_Subscription; }

  void UpdateMeshCPU(bool isBaking);
  void UpdateMeshGPU();
  // The parent search of a transform-parent change.
  void OnTransformParentChanged() { CheckParent(); }

  engine::Ref<engine::ParticleSystem> m_ParticleSystem;
  engine::Ref<UIParticleGPU> m_TrailParticle;
  bool m_IsTrail = false;
  float m_Scale = 1.0f;
  bool m_IgnoreParent = false;
  std::vector<AnimatableProperty> m_AnimatableProperties;
  bool m_UseGPU = false;
  bool m_LastUsedGPU = false;
  GeneratedUIParticleTextureInfo m_GPUParticleInfo;
  bool m_HasInfo = false;
  engine::Ref<engine::Mesh> m_GPUDummyMesh;
  bool m_GPUDummyMeshUploaded = false;
  engine::Matrix4x4 m_FrameMatrix = engine::Matrix4x4::Identity();
  float m_CurGPUParticleTime = 0.0f;
  bool m_warmupFinished = false;
  engine::Ref<engine::Mesh> _mesh;
  engine::Ref<engine::ParticleSystemRenderer> _renderer;
  engine::Matrix4x4 scaleaMatrix = engine::Matrix4x4::Identity();
  engine::Matrix4x4 invScaleRotMatrix = engine::Matrix4x4::Identity();
  engine::Vector3 _oldPos;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void UpdateGeometry() override {}
  void UpdateMaterial() override;

 private:
  engine::ParticleSystem* particleSystem();
  void CheckTrail();
  void CheckParent();
  void SetParent(UIParticleGPU* newParent);
  void CreateDummyMesh();
  void ReleaseMaterialCopies();
  // World-space movement since the last update, times the scale factor;
  // false when nothing is compensated.
  bool MovementCompensation(const engine::Vector3& rootScale, engine::Vector3& moved);
  void CopyAnimatableProperties();
  bool Enabled() const { return isActiveAndEnabled(); }

  engine::Ref<UIParticleGPU> _parent;
  std::vector<engine::Ref<UIParticleGPU>> _children;
  std::vector<engine::Ref<engine::Material>> m_MaterialCopies;

  static inline std::vector<engine::Ref<UIParticleGPU>> s_ActiveParticles;
  static inline std::vector<engine::ParticleSystem::Particle> s_Particles;
  static inline int s_Subscription = 0;
};

}  // namespace Lumora::GameFramework
