/*
 * Turns playback time into a row of a baked data texture and hands that row to the shader. Start
 * takes the pooled dummy mesh for the record given by SetGPUParticleInfo and sets up a mesh
 * renderer; Update then steps the clock through StepFrame, keeps the returned flag and time for
 * the next frame and writes row and texture into the renderer's property block. The record has to
 * be set before Start, and OnDestroy needs the same record, because the pool finds the mesh by its
 * data texture. BakeMeshCPU is a separate path that needs no record.
 */
#include "fx/gpuanim/ParticleGPU.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "fx/gpuanim/ParticleMeshPool.h"

namespace Lumora::GameFramework {

using engine::Vector4;

// The name is resolved on the first call and the id kept; as a function-local static it does not
// run during static initialisation. The three getters below work the same way.
int ParticleGPU::s_IdMainTex() {
  static const int id = engine::Shader::PropertyToID(kMainTex);
  return id;
}
int ParticleGPU::s_IdFrameMatrix() {
  static const int id = engine::Shader::PropertyToID(kFrameMatrix);
  return id;
}
int ParticleGPU::s_IdFrameUV() {
  static const int id = engine::Shader::PropertyToID(kFrameUV);
  return id;
}
int ParticleGPU::s_IdDataTex() {
  static const int id = engine::Shader::PropertyToID(kDataTex);
  return id;
}

// One scratch block serves all components: UpdateMeshGPU fills it from its own renderer before
// writing, so it must not be relied on between calls.
engine::MaterialPropertyBlock& ParticleGPU::s_Mpb() {
  static engine::MaterialPropertyBlock block;
  return block;
}

namespace {

// (c * b, centre of row floor(c)), the row held inside rows 0 .. rows - 1.
Vector4 FrameVector(float c, float b) {
  // With b = 0.25 there are 4 rows. c = 1.5 gives row 1 and (0.375, 0.375); c = 4, reached at the
  // very end, would be row 4 and is held at row 3, giving (1, 0.875). The half-row offset samples
  // the middle of a row instead of its edge.
  float row = std::floor(c);
  if (b > 0.0f) {
    const float last = std::max(0.0f, std::round(1.0f / b) - 1.0f);
    row = std::clamp(row, 0.0f, last);
  }
  return Vector4(c * b, b * 0.5f + row * b, 0.0f, 0.0f);
}

}  // namespace

// Works on its arguments alone, so the caller has to store the returned flag and time and pass
// them in again next frame.
ParticleGPU::FrameStep ParticleGPU::StepFrame(const GeneratedUIParticleTextureInfo& info, bool warm, float t,
                                              float dt) {
  if (!warm) {
    const float next = t + dt;
    if (next < info.warmupDuration) {
      const float b = info.uvWarmupFrameDelta;
      const float rows = b > 0.0f ? 1.0f / b : 1.0f;
      // The factor (rows - 1) / rows makes c run from 0 towards the last row instead of past it.
      // With a warm-up of 2 s, b = 0.25 and next = 1, c is 0.5 / 0.25 * 0.75 = 1.5. A delta of 0
      // gives row 0 instead of a division by zero.
      const float c = b > 0.0f ? (next / info.warmupDuration / b) * ((rows - 1.0f) / rows) : 0.0f;
      return {false, true, next, FrameVector(c, b), info.warmupDataTex.Get()};
    }
    // The warm-up ends in this frame: its overflow carries into the main rows.
    t = next - info.warmupDuration - dt + info.totalDuration;
  }
  float next = t + dt;
  const float total = info.totalDuration;
  if (info.isLooping) {
    // Subtracting whole loops also copes with a dt longer than the effect; the clamp catches
    // rounding at either end.
    if (total > 0.0f) next = std::clamp(next - total * std::floor(next / total), 0.0f, total);
    else next = 0.0f;
  } else {
    next = std::min(next, total);
  }
  const float b = info.uvFrameDelta;
  const float c = total > 0.0f && b > 0.0f ? next / total / b : 0.0f;
  // The changed flag is the negated incoming flag, so it is also true in the one step that leaves
  // the warm-up, when the main texture replaces the warm-up texture.
  return {true, !warm, next, FrameVector(c, b), info.dataTex.Get()};
}

ParticleGPU::FrameStep ParticleGPU::UpdateGPUParticleMaterialProperties(const GeneratedUIParticleTextureInfo& info,
                                                                        bool curWarmupFinished,
                                                                        float curGPUParticleTime) {
  return StepFrame(info, curWarmupFinished, curGPUParticleTime, engine::Time::DeltaTime());
}

void ParticleGPU::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_UseGPU", m_UseGPU);
}

engine::ParticleSystem* ParticleGPU::particleSystem() {
  if (!m_ParticleSystem.Get()) m_ParticleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
  return m_ParticleSystem.Get();
}

// In sprite sheet mode the texture comes from sprite 0; otherwise from the material, then plain
// white, so the result does not depend on a material being set. The const_cast is there because
// the getter caches the component it finds.
engine::Texture2D* ParticleGPU::mainTexture() const {
  if (auto* ps = const_cast<ParticleGPU*>(this)->particleSystem()) {
    auto sheet = ps->textureSheetAnimation();
    if (sheet.enabled() && sheet.mode() == engine::ParticleSystem::AnimationMode::Sprites && sheet.spriteCount() > 0)
      if (engine::Sprite* sprite = sheet.GetSprite(0)) return sprite->texture();
  }
  if (const engine::Material* m = material(); m && m->HasProperty(kMainTex)) return m->mainTexture();
  return engine::Texture2D::whiteTexture();
}

engine::Material* ParticleGPU::material() const {
  const engine::MeshRenderer* r = _renderer.Get();
  return r ? r->sharedMaterial() : nullptr;
}

void ParticleGPU::SetMaterial(engine::Material* m) {
  engine::MeshRenderer* r = _renderer.Get();
  if (r && r->sharedMaterial() != m) r->SetSharedMaterial(m);
}

// Can be called repeatedly: it creates or looks up just what is absent. The baked mesh belongs to
// this component and is destroyed in OnDestroy.
void ParticleGPU::CheckResources() {
  if (!m_LastBakedMesh.Get()) {
    auto* mesh = new engine::Mesh("ParticleGPU baked");
    mesh->MarkDynamic();
    m_LastBakedMesh = mesh;
  }
  if (!_particleSystemRenderer.Get())
    _particleSystemRenderer = gameObject()->GetComponent<engine::ParticleSystemRenderer>();
}

// Copies the record, so the caller's may go away afterwards. Null clears it and also turns GPU
// playback off.
void ParticleGPU::SetGPUParticleInfo(const GeneratedUIParticleTextureInfo* info) {
  CheckResources();
  m_HasInfo = info != nullptr;
  m_GPUParticleInfo = info ? *info : GeneratedUIParticleTextureInfo{};
  m_UseGPU = m_HasInfo;
  if (engine::ParticleSystemRenderer* r = _particleSystemRenderer.Get())
    for (const auto& m : r->sharedMaterials())
      if (engine::Material* material = m.Get()) material->SetEnableInstancing(true);
}

void ParticleGPU::OnEnable() {
  cachedSharedMaterials.clear();
  // The warm-up flag is left as it is, so an effect that is enabled again after its warm-up
  // restarts at time 0 of the main rows.
  m_CurGPUParticleTime = 0.0f;
}

void ParticleGPU::OnDisable() {
  cachedSharedMaterials.clear();
  m_CurGPUParticleTime = 0.0f;
}

void ParticleGPU::Start() {
  CheckResources();
  if (engine::ParticleSystemRenderer* r = _particleSystemRenderer.Get()) r->SetEnabled(false);
  if (m_HasInfo && m_GPUParticleInfo.IsValidVertexCount()) CreateDummyMesh();
  m_GPUDummyMeshUploaded = true;
  m_CurGPUParticleTime = 0.0f;
  // A one-shot effect counts as warmed up from the start and plays its main rows at once; a
  // looping one goes through the warm-up rows first.
  m_warmupFinished = !m_GPUParticleInfo.isLooping;
}

void ParticleGPU::CreateDummyMesh() {
  engine::Mesh* mesh = ParticleMeshPool::GetGPUDummyMesh(&m_GPUParticleInfo, false);
  // Leaving here keeps the particle system running and _renderer null, which UpdateMeshGPU checks
  // for.
  if (!mesh) return;
  m_GPUDummyMesh = mesh;
  if (engine::ParticleSystem* ps = particleSystem()) ps->Stop(false, true);
  auto* filter = gameObject()->GetOrAddComponent<engine::MeshFilter>();
  auto* renderer = gameObject()->GetOrAddComponent<engine::MeshRenderer>();
  _renderer = renderer;
  filter->SetSharedMesh(mesh);
  renderer->SetEnabled(true);
  if (const engine::ParticleSystemRenderer* source = _particleSystemRenderer.Get()) {
    renderer->SetSharedMaterials(source->sharedMaterials());
    renderer->SetSortingOrder(source->sortingOrder());
    renderer->SetSortingLayerID(source->sortingLayerID());
    renderer->SetSortingLayerName(source->sortingLayerName());
  }
  for (const auto& m : renderer->sharedMaterials()) {
    engine::Material* material = m.Get();
    if (!material) continue;
    // Written into the shared materials themselves, so everything that draws with them sees it.
    // The values that differ per object and frame go through the property block instead.
    material->SetMatrix(kFrameMatrix, m_GPUParticleInfo.invScaleRotMatrix);
    material->SetEnableInstancing(true);
  }
}

void ParticleGPU::Update() {
  if (m_UseGPU) UpdateMeshGPU();
}

void ParticleGPU::UpdateMeshGPU() {
  const FrameStep step = UpdateGPUParticleMaterialProperties(m_GPUParticleInfo, m_warmupFinished, m_CurGPUParticleTime);
  // The clock is stored before the renderer check, so time moves on even while there is nothing to
  // draw with.
  m_warmupFinished = step.warmupFinished;
  m_CurGPUParticleTime = step.time;
  engine::MeshRenderer* r = _renderer.Get();
  if (!r) return;
  engine::MaterialPropertyBlock& block = s_Mpb();
  // Read first, so that properties already set on the renderer are written back together with the
  // two new ones.
  r->GetPropertyBlock(block);
  block.SetVector(kFrameUV, step.frameUV);
  block.SetTexture(kDataTex, step.texture);
  r->SetPropertyBlock(block);
}

void ParticleGPU::BakeMeshCPU(const engine::Camera* bakeCamera) {
  try {
    engine::ParticleSystem* ps = particleSystem();
    if (!ps) return;
    const engine::Transform* t = transform();
    // In other simulation spaces the matrix keeps its previous value. minimumVec3 keeps the scale
    // invertible when an axis is 0: the inverse is then 1e7 instead of a division by zero.
    if (ps->main().simulationSpace() == engine::ParticleSystemSimulationSpace::Local)
      invScaleRotMatrix = engine::Matrix4x4::Rotate(t->Rotation()).Inverse() *
                          engine::Matrix4x4::Scale(t->LossyScale() + minimumVec3).Inverse();
    CheckResources();
    engine::Mesh* mesh = m_LastBakedMesh.Get();
    // Cleared before the checks, so having no particles or no camera yields an empty mesh and not
    // the previous bake.
    mesh->Clear();
    if (ps->particleCount() > 0 && bakeCamera)
      if (const engine::ParticleSystemRenderer* r = _particleSystemRenderer.Get()) r->BakeMesh(mesh, bakeCamera, true);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
  }
}

void ParticleGPU::OnDestroy() {
  // Returned only if a mesh was got, which keeps the pool's count balanced. The pooled mesh may
  // have other users and is not destroyed here, unlike the baked mesh below.
  if (m_GPUDummyMesh.Get()) ParticleMeshPool::ReturnGPUDummyMesh(&m_GPUParticleInfo);
  m_GPUDummyMesh.Reset();
  m_GPUDummyMeshUploaded = false;
  m_CurGPUParticleTime = 0.0f;
  m_warmupFinished = false;
  if (engine::Mesh* mesh = m_LastBakedMesh.Get()) engine::Object::Destroy(mesh);
}

}  // namespace Lumora::GameFramework
