/*
 * Draws a particle system inside a UI canvas, either by baking its particles into a mesh or by
 * playing a baked data texture. Enabled components sit in a static list, and a single canvas
 * listener runs UpdateMeshes over it before rendering, choosing UpdateMeshCPU or UpdateMeshGPU for
 * each. The GPU path shares ParticleGPU's clock and the pooled dummy mesh, which OnEnable takes
 * and OnDisable returns. Components also form a parent tree of their own, from which scale() takes
 * one common factor, and a system with trails gets a child component that draws them.
 */
#include "fx/gpuanim/UIParticleGPU.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <exception>

#include "core/Color32Extensions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/QualitySettings.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "fx/gpuanim/ParticleGPU.h"
#include "fx/gpuanim/ParticleMeshPool.h"

namespace Lumora::GameFramework {

using engine::Matrix4x4;
using engine::Vector3;

namespace {

const Vector3 kMinimumVec3(1e-7f, 1e-7f, 1e-7f);

// Color32Extensions::LinearToGamma of every byte.
const std::array<uint8_t, 256>& LinearToGammaTable() {
  // Built once on first use, so that a bake looks colour bytes up instead of converting each one.
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = Color32Extensions::LinearToGamma(static_cast<uint8_t>(i));
    return t;
  }();
  return table;
}

engine::MaterialPropertyBlock& SharedBlock() {
  static engine::MaterialPropertyBlock block;
  return block;
}

}  // namespace

UIParticleGPU::~UIParticleGPU() = default;

void UIParticleGPU::Transfer(engine::Serializer& s) {
  Graphic::Transfer(s);
  s.Field("m_Scale", m_Scale);
  s.Field("m_IgnoreParent", m_IgnoreParent);
  s.Field("m_UseGPU", m_UseGPU);
}

engine::ParticleSystem* UIParticleGPU::particleSystem() {
  if (!m_ParticleSystem.Get()) m_ParticleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
  return m_ParticleSystem.Get();
}

engine::Texture2D* UIParticleGPU::mainTexture() const {
  if (!m_IsTrail) {
    if (engine::ParticleSystem* ps = const_cast<UIParticleGPU*>(this)->particleSystem()) {
      auto sheet = ps->textureSheetAnimation();
      if (sheet.enabled() && sheet.mode() == engine::ParticleSystem::AnimationMode::Sprites && sheet.spriteCount() > 0)
        if (engine::Sprite* sprite = sheet.GetSprite(0)) return sprite->texture();
    }
  }
  if (const engine::Material* m = material(); m && m->HasProperty("_MainTex")) return m->mainTexture();
  return engine::Texture2D::whiteTexture();
}

engine::Material* UIParticleGPU::material() const {
  const engine::ParticleSystemRenderer* r = _renderer.Get();
  if (!r) return nullptr;
  return m_IsTrail ? r->trailMaterial() : r->sharedMaterial();
}

// Writes to the particle renderer, from which material() reads; marking the material dirty is what
// carries the change on to the canvas renderer.
void UIParticleGPU::SetMaterial(engine::Material* m) {
  engine::ParticleSystemRenderer* r = _renderer.Get();
  if (!r || !m) return;
  if (m_IsTrail) {
    if (r->trailMaterial() != m) r->SetTrailMaterial(m);
  } else if (r->sharedMaterial() != m) {
    r->SetSharedMaterial(m);
  }
  SetMaterialDirty();
}

// The topmost parent's value alone counts and is not multiplied down: under a root of scale 2, a
// child with m_Scale 3 still gets 2. The guard ends the walk after 64 steps should the links ever
// form a ring.
float UIParticleGPU::scale() const {
  const UIParticleGPU* root = this;
  for (int guard = 0; root->_parent.Get() && guard < 64; ++guard) root = root->_parent.Get();
  return root->m_Scale;
}

void UIParticleGPU::SetIgnoreParent(bool value) {
  if (m_IgnoreParent == value) return;
  m_IgnoreParent = value;
  CheckParent();
}

void UIParticleGPU::SetUseGPU(bool use) {
  m_UseGPU = use;
  // Set to the opposite so that the next UpdateMeshes sees a change and swaps the material, even
  // if the mode is the same as before.
  m_LastUsedGPU = !use;
}

// OnEnable gets the pooled mesh with this record and OnDisable returns it by the same record's
// texture, so the record should stay the same in between. A trail is kept on the CPU path.
void UIParticleGPU::SetGPUParticleInfo(const GeneratedUIParticleTextureInfo* info) {
  m_HasInfo = info != nullptr;
  m_GPUParticleInfo = info ? *info : GeneratedUIParticleTextureInfo{};
  m_UseGPU = m_HasInfo && !m_IsTrail;
}

// baseMaterial is used only when there is no particle renderer. UpdateMeshGPU and
// CopyAnimatableProperties write per-object values into the material, so it is copied once a
// second user shares the dummy mesh or properties are animated; otherwise their values would
// overwrite each other.
engine::Material* UIParticleGPU::GetModifiedMaterial(engine::Material* baseMaterial) {
  if (!_renderer.Get()) return baseMaterial;
  engine::Material* current = material();
  const bool shared = ParticleMeshPool::GetDummyMeshRefCount(m_HasInfo ? &m_GPUParticleInfo : nullptr) > 1;
  if (current && (shared || !m_AnimatableProperties.empty())) {
    // The previous copy is destroyed first, so repeated material updates do not pile copies up.
    ReleaseMaterialCopies();
    engine::Material* copy = engine::Material::Create(*current);
    m_MaterialCopies.emplace_back(copy);
    return copy;
  }
  return current;
}

void UIParticleGPU::ReleaseMaterialCopies() {
  for (const auto& m : m_MaterialCopies)
    if (engine::Material* copy = m.Get()) engine::Object::Destroy(copy);
  m_MaterialCopies.clear();
}

void UIParticleGPU::UpdateMaterial() {
  if (engine::CanvasRenderer* r = canvasRenderer()) r->SetMaterial(GetModifiedMaterial(materialForRendering()), mainTexture());
}

void UIParticleGPU::OnEnable() {
  Graphic::SetRaycastTarget(false);
  m_LastUsedGPU = !m_UseGPU;
  // Tested before this component is added, so that just the first one subscribes; OnDisable
  // unsubscribes with the last.
  if (s_ActiveParticles.empty()) s_Subscription = engine::Canvas::willRenderCanvases().AddListener(&UpdateMeshes);
  s_ActiveParticles.emplace_back(this);
  std::vector<UIParticleGPU*> family;
  gameObject()->GetComponentsInChildren<UIParticleGPU>(family, false);
  // This component may now be the nearest enabled parent of those below it, so they all search
  // again.
  for (auto it = family.rbegin(); it != family.rend(); ++it) (*it)->CheckParent();
  if (engine::ParticleSystem* ps = particleSystem()) {
    if (!_renderer.Get()) _renderer = ps->gameObject()->GetComponent<engine::ParticleSystemRenderer>();
    // Seeded with the world position: every update compares world positions.
    _oldPos = transform()->Position();
  }
  // The canvas renderer does the drawing; left on, the particle renderer would draw the effect a
  // second time.
  if (engine::ParticleSystemRenderer* r = _renderer.Get()) r->SetEnabled(false);
  auto* mesh = new engine::Mesh("UIParticleGPU");
  mesh->MarkDynamic();
  _mesh = mesh;
  CheckTrail();
  CreateDummyMesh();
  Graphic::OnEnable();
}

void UIParticleGPU::CreateDummyMesh() {
  // Also the normal exit for the CPU path, which draws _mesh instead.
  if (!m_UseGPU || !m_HasInfo) return;
  engine::Mesh* mesh = ParticleMeshPool::GetGPUDummyMesh(&m_GPUParticleInfo, true);
  if (!mesh) return;
  m_GPUDummyMesh = mesh;
  if (engine::CanvasRenderer* r = canvasRenderer()) {
    r->SetMesh(mesh);
    r->SetTexture(mainTexture());
  }
  // The pooled mesh replaces the simulation, so the system is stopped only once a mesh has been
  // got.
  if (engine::ParticleSystem* ps = particleSystem()) ps->Stop(false, true);
  m_GPUDummyMeshUploaded = true;
  m_CurGPUParticleTime = 0.0f;
  m_warmupFinished = !m_GPUParticleInfo.isLooping;
}

void UIParticleGPU::OnDisable() {
  m_LastUsedGPU = !m_UseGPU;
  // Entries whose component is gone are dropped along the way, so they cannot keep the list from
  // becoming empty.
  std::erase_if(s_ActiveParticles, [this](const auto& p) { return p.Get() == this || !p.Get(); });
  if (s_ActiveParticles.empty() && s_Subscription != 0) {
    engine::Canvas::willRenderCanvases().RemoveListener(s_Subscription);
    s_Subscription = 0;
  }
  // A copy, because SetParent removes the child from this component's own list during the loop.
  const auto children = _children;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (UIParticleGPU* child = it->Get()) child->SetParent(_parent.Get());
  _children.clear();
  // Comes after the children are handed to _parent, which this call clears.
  SetParent(nullptr);
  if (engine::Mesh* mesh = _mesh.Get()) engine::Object::DestroyImmediate(mesh);
  _mesh.Reset();
  CheckTrail();
  if (m_GPUDummyMesh.Get()) ParticleMeshPool::ReturnGPUDummyMesh(&m_GPUParticleInfo);
  m_GPUDummyMesh.Reset();
  m_GPUDummyMeshUploaded = false;
  m_CurGPUParticleTime = 0.0f;
  m_warmupFinished = false;
  ReleaseMaterialCopies();
  Graphic::OnDisable();
}

// Keeps the trail component in step with the particle system's trail setting. An unwanted trail is
// disabled but kept, and is reused when trails come back.
void UIParticleGPU::CheckTrail() {
  engine::ParticleSystem* ps = particleSystem();
  const bool wanted = Enabled() && !m_IsTrail && ps && ps->trails().enabled();
  UIParticleGPU* trail = m_TrailParticle.Get();
  if (!wanted) {
    if (trail) trail->SetEnabled(false);
    return;
  }
  if (!trail) {
    engine::GameObject* go = engine::GameObject::Create("[UIParticleGPU] Trail", transform());
    go->transform()->SetLocalPosition(Vector3::Zero());
    go->transform()->SetLocalRotation(engine::Quaternion::Identity());
    go->transform()->SetLocalScale(Vector3::One());
    // Inactive while it is set up, so that OnEnable runs at the SetActive below and finds the
    // renderer, the particle system and the trail flag in place.
    go->SetActive(false);
    trail = go->AddComponent<UIParticleGPU>();
    trail->_renderer = _renderer;
    trail->m_ParticleSystem = ps;
    trail->m_IsTrail = true;
    m_TrailParticle = trail;
    go->SetActive(true);
  }
  trail->SetEnabled(true);
}

void UIParticleGPU::CheckParent() {
  UIParticleGPU* found = nullptr;
  if (Enabled() && !m_IgnoreParent) {
    UIParticleGPU* topmost = nullptr;
    for (engine::Transform* t = transform()->Parent(); t; t = t->Parent()) {
      auto* candidate = t->gameObject()->GetComponent<UIParticleGPU>();
      // Overwritten at each level, even with null, so after the loop it holds the component on the
      // root object, if there is one. That one becomes the parent when no enabled component was
      // found, even though it is itself disabled.
      topmost = candidate;
      if (candidate && candidate->Enabled()) {
        found = candidate;
        break;
      }
      if (!t->Parent()) break;
    }
    if (!found) found = topmost;
  }
  SetParent(found);
}

// Keeps both ends of the link in step: the old parent forgets this component and the new one lists
// it once. Passing the component itself changes nothing. The second part also runs for an
// unchanged parent and restores a lost entry.
void UIParticleGPU::SetParent(UIParticleGPU* newParent) {
  UIParticleGPU* old = _parent.Get();
  if (newParent != old && newParent != this) {
    if (old) std::erase_if(old->_children, [this](const auto& c) { return c.Get() == this || !c.Get(); });
    _parent = newParent;
  }
  if (UIParticleGPU* p = _parent.Get())
    if (std::none_of(p->_children.begin(), p->_children.end(), [this](const auto& c) { return c.Get() == this; }))
      p->_children.emplace_back(this);
}

void UIParticleGPU::UpdateMeshes() {
  // Looped by index because an update can enable a trail, whose OnEnable appends to this list and
  // could invalidate iterators.
  for (size_t i = 0; i < s_ActiveParticles.size(); ++i) {
    UIParticleGPU* p = s_ActiveParticles[i].Get();
    if (!p) continue;
    // Caught per component, so one failing effect does not stop the others from updating.
    try {
      if (p->m_LastUsedGPU != p->m_UseGPU && p->m_HasInfo) {
        p->SetMaterial(p->m_UseGPU ? p->m_GPUParticleInfo.gpuMaterial.Get() : p->m_GPUParticleInfo.cpuMaterial.Get());
        p->m_LastUsedGPU = p->m_UseGPU;
      }
      if (p->m_UseGPU)
        p->UpdateMeshGPU();
      else
        p->UpdateMeshCPU(false);
    } catch (const std::exception& e) {
      engine::Debug::LogException(std::string("[UIParticleGPU] ") + e.what());
    }
  }
}

// Scaling by s around the object draws a particle p at pos + s * (p - pos), so moving the object
// by d would drag it by (1 - s) * d. Shifting p by d * (1 - 1 / s) cancels this: with s = 2 and d
// = 4 the drag is -4 and the shift of 2 is drawn as +4. Returns false, leaving moved untouched,
// when the scale is about 0 or nothing moved.
bool UIParticleGPU::MovementCompensation(const Vector3& rootScale, Vector3& moved) {
  const Vector3 pos = transform()->Position();
  const Vector3 d = pos - _oldPos;
  // Stored before the early return, so movement made at scale 0 is not applied later in one jump.
  _oldPos = pos;
  const float s = scale();
  if (engine::Mathf::Approximately(s, 0.0f) || d == Vector3::Zero()) return false;
  engine::ParticleSystem* ps = particleSystem();
  Vector3 factor;
  if (ps && ps->main().scalingMode() == engine::ParticleSystemScalingMode::Local)
    factor = Vector3(1.0f - 1.0f / (rootScale.x * s), 1.0f - 1.0f / (rootScale.y * s), 1.0f - 1.0f / (rootScale.z * s));
  else
    factor = Vector3::One() * (1.0f - 1.0f / s);
  moved = Vector3::Scale(d, factor);
  return true;
}

void UIParticleGPU::UpdateMeshCPU(bool isBaking) {
  CheckTrail();
  engine::ParticleSystem* ps = particleSystem();
  engine::Canvas* c = canvas();
  if (!ps || !c) return;
  engine::Transform* t = transform();
  if (const Vector3 lp = t->LocalPosition(); std::fabs(lp.z) < 0.01f) t->SetLocalPosition(Vector3(lp.x, lp.y, 0.01f));
  engine::Canvas* root = c->rootCanvas();
  engine::ParticleSystemRenderer* r = _renderer.Get();
  if (r) r->SetEnabled(false);
  if (r && ((r->renderMode() == engine::ParticleSystemRenderMode::Mesh && !r->mesh()) ||
            r->renderMode() == engine::ParticleSystemRenderMode::None))
    return;
  const Vector3 rootScale = root ? root->transform()->LocalScale() : Vector3::One();
  const float s = scale();
  auto main = ps->main();
  // Hierarchy mode uses the common scale alone; the other modes also multiply in the root canvas's
  // scale. A root scale of 0.5 with s = 4 gives 2 there.
  scaleaMatrix = main.scalingMode() != engine::ParticleSystemScalingMode::Hierarchy ? Matrix4x4::Scale(rootScale * s)
                                                                                     : Matrix4x4::Scale(Vector3(s, s, s));
  // Any simulation space other than Local and World keeps the zero matrix, which collapses all
  // vertices to one point.
  Matrix4x4 matrix = Matrix4x4::Zero();
  if (main.simulationSpace() == engine::ParticleSystemSimulationSpace::Local) {
    invScaleRotMatrix =
        Matrix4x4::Rotate(t->Rotation()).Inverse() * Matrix4x4::Scale(t->LossyScale() + kMinimumVec3).Inverse();
    matrix = scaleaMatrix * invScaleRotMatrix;
  } else if (main.simulationSpace() == engine::ParticleSystemSimulationSpace::World) {
    invScaleRotMatrix = t->WorldToLocalMatrix();
    matrix = scaleaMatrix * invScaleRotMatrix;
    Vector3 moved;
    // Skipped while baking, so that a bake neither moves the live particles nor resets _oldPos.
    if (!isBaking && MovementCompensation(rootScale, moved)) {
      const int count = ps->particleCount();
      if (s_Particles.size() < static_cast<size_t>(count))
        s_Particles.resize(std::max({static_cast<size_t>(1024), s_Particles.size() * 2, static_cast<size_t>(count)}));
      const int n = ps->GetParticles(s_Particles.data(), static_cast<int>(s_Particles.size()));
      for (int i = 0; i < n; ++i) s_Particles[static_cast<size_t>(i)].position += moved;
      ps->SetParticles(s_Particles.data(), n);
    }
  }
  engine::Mesh* mesh = _mesh.Get();
  if (!mesh) return;
  // Cleared even when no particles are left, so the canvas does not go on showing the last ones.
  mesh->Clear();
  if (ps->particleCount() > 0) {
    const engine::Camera* cam = c->worldCamera() ? c->worldCamera() : engine::Camera::main();
    if (!cam) return;
    if (r) {
      // Outside baking the gamma conversion and the vertex matrix are applied
      // by the bake as it writes, with the bounds of what it wrote.
      engine::ParticleSystemRenderer::BakeOutput output;
      if (!isBaking) {
        output.vertexMatrix = &matrix;
        if (engine::QualitySettings::activeColorSpace() == engine::ColorSpace::Linear)
          output.colorTable = &LinearToGammaTable();
      }
      if (m_IsTrail)
        r->BakeTrailsMesh(mesh, cam, true, output);
      else
        r->BakeMesh(mesh, cam, true, output);
    }
  }
  if (engine::CanvasRenderer* cr = canvasRenderer()) {
    cr->SetMesh(mesh);
    cr->SetTexture(mainTexture());
  }
  CopyAnimatableProperties();
}

void UIParticleGPU::UpdateMeshGPU() {
  engine::ParticleSystem* ps = particleSystem();
  engine::Canvas* c = canvas();
  if (!ps || !c) return;
  engine::Transform* t = transform();
  if (const Vector3 lp = t->LocalPosition(); std::fabs(lp.z) < 0.01f) t->SetLocalPosition(Vector3(lp.x, lp.y, 0.01f));
  engine::Canvas* root = c->rootCanvas();
  engine::ParticleSystemRenderer* r = _renderer.Get();
  if (r) {
    r->SetEnabled(false);
    // The dummy mesh is made of quads, so mesh particles are not played here; the clock stands
    // still as well.
    if (r->renderMode() == engine::ParticleSystemRenderMode::Mesh ||
        r->renderMode() == engine::ParticleSystemRenderMode::None)
      return;
  }
  const Vector3 rootScale = root ? root->transform()->LocalScale() : Vector3::One();
  const float s = scale();
  auto main = ps->main();
  scaleaMatrix = main.scalingMode() != engine::ParticleSystemScalingMode::Hierarchy ? Matrix4x4::Scale(rootScale * s)
                                                                                     : Matrix4x4::Scale(Vector3(s, s, s));
  Matrix4x4 matrix = Matrix4x4::Zero();
  if (main.simulationSpace() == engine::ParticleSystemSimulationSpace::Local ||
      main.simulationSpace() == engine::ParticleSystemSimulationSpace::World) {
    // Uses the matrix stored with the bake, not the transform's current one, because the data
    // texture was recorded under it.
    matrix = scaleaMatrix * m_GPUParticleInfo.invScaleRotMatrix;
    Vector3 moved;
    // There are no live particles to shift on this path, so the compensation goes into the matrix,
    // on the right, where it acts before the scale.
    if (main.simulationSpace() == engine::ParticleSystemSimulationSpace::World && MovementCompensation(rootScale, moved))
      matrix = matrix * Matrix4x4::Translate(moved);
  }
  engine::CanvasRenderer* cr = canvasRenderer();
  const Matrix4x4 rootToLocal = root ? root->transform()->WorldToLocalMatrix() : Matrix4x4::Identity();
  // Read from right to left: effect matrix, then this object to world, then world to the root
  // canvas. The dummy vertices hold no positions, so the shader needs the whole chain.
  m_FrameMatrix = rootToLocal * (cr ? cr->transform()->LocalToWorldMatrix() : Matrix4x4::Identity()) * matrix;
  const ParticleGPU::FrameStep step =
      ParticleGPU::UpdateGPUParticleMaterialProperties(m_GPUParticleInfo, m_warmupFinished, m_CurGPUParticleTime);
  m_warmupFinished = step.warmupFinished;
  m_CurGPUParticleTime = step.time;
  if (cr) {
    // Without a material the values are skipped, but the clock above has already advanced.
    if (engine::Material* m = cr->GetMaterial()) {
      m->SetMatrix(ParticleGPU::kFrameMatrix, m_FrameMatrix);
      m->SetVector(ParticleGPU::kFrameUV, step.frameUV);
      if (step.textureChanged) m->SetTexture(ParticleGPU::kDataTex, step.texture);
    }
  }
  CopyAnimatableProperties();
}

// Animated values are read from the particle renderer's property block. That renderer is switched
// off, so they are copied into the material the canvas renderer draws with.
void UIParticleGPU::CopyAnimatableProperties() {
  if (m_AnimatableProperties.empty()) return;
  const engine::ParticleSystemRenderer* r = _renderer.Get();
  engine::CanvasRenderer* cr = canvasRenderer();
  if (!r || !cr) return;
  engine::Material* m = cr->GetMaterial();
  if (!m) return;
  engine::MaterialPropertyBlock& block = SharedBlock();
  r->GetPropertyBlock(block);
  for (const AnimatableProperty& p : m_AnimatableProperties) {
    switch (p.m_Type) {
      case ShaderPropertyType::Color: {
        const engine::Vector4 v = block.GetVector(p.m_Name);
        m->SetColor(p.m_Name, engine::Color(v.x, v.y, v.z, v.w));
        break;
      }
      case ShaderPropertyType::Vector:
        m->SetVector(p.m_Name, block.GetVector(p.m_Name));
        break;
      case ShaderPropertyType::Texture:
        m->SetTexture(p.m_Name, block.GetTexture(p.m_Name));
        break;
      case ShaderPropertyType::Float:
      case ShaderPropertyType::Range:
        m->SetFloat(p.m_Name, block.GetFloat(p.m_Name));
        break;
    }
  }
}

}  // namespace Lumora::GameFramework
