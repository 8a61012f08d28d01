#include "engine/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {

struct VisibilityState {
  std::vector<Ref<Renderer>> watched;  // renderers with listeners, in the order they got one
  int nextId = 1;
};

VisibilityState& Watch() {
  static VisibilityState state;
  return state;
}

}  // namespace

namespace {

// The world box around the eight corners of a local box.
Bounds WorldBox(const Bounds& local, const Matrix4x4& m) {
  // The box around the eight transformed corners.
  const Vector3 c = m.MultiplyPoint3x4(local.center);
  const Vector3 e = local.extents;
  Vector3 extents;
  for (int row = 0; row < 3; ++row) {
    extents[row] = std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
  }
  Bounds world;
  world.center = c;
  world.extents = extents;
  return world;
}

}  // namespace

Bounds Renderer::bounds() const {
  if (m_boundsSet) return m_setBounds;
  GameObject* go = gameObject();
  if (!go) return {};
  Transform* tr = go->transform();
  const auto* filter = go->GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh() || !tr) return Bounds(tr ? tr->Position() : Vector3(), Vector3());
  return WorldBox(filter->sharedMesh()->bounds(), tr->LocalToWorldMatrix());
}

Transform* SkinnedMeshRenderer::rootBone() const { return m_rootBone.Get(); }

void SkinnedMeshRenderer::SetRootBone(Transform* bone) { m_rootBone = bone; }

Bounds SkinnedMeshRenderer::bounds() const {
  if (HasSetBounds()) return Renderer::bounds();
  Transform* space = m_rootBone.Get();
  if (!space) {
    GameObject* go = gameObject();
    if (!go) return {};
    space = go->transform();
  }
  return WorldBox(m_localBounds, space->LocalToWorldMatrix());
}

void SkinnedMeshRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("rootBone", m_rootBone);
  s.Field("boundsCenter", m_localBounds.center);
  s.Field("boundsExtents", m_localBounds.extents);
}

int Renderer::AddVisibilityListener(Component* owner, VisibilityListener listener) {
  VisibilityState& s = Watch();
  const int id = s.nextId++;
  if (m_listeners.empty()) {
    const bool watched = std::any_of(s.watched.begin(), s.watched.end(),
                                     [this](const Ref<Renderer>& r) { return r.Get() == this; });
    if (!watched) s.watched.emplace_back(this);
  }
  m_listeners.push_back({id, Ref<Component>(owner), std::make_shared<VisibilityListener>(std::move(listener))});
  return id;
}

void Renderer::RemoveVisibilityListener(int id) {
  std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void Renderer::SetVisibleByCulling(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  const Ref<Renderer> alive(this);
  for (const Listener& l : std::vector<Listener>(m_listeners)) {
    if (!alive) return;
    if (!l.owner) continue;
    const bool stillThere = std::any_of(m_listeners.begin(), m_listeners.end(),
                                        [&](const Listener& e) { return e.id == l.id; });
    if (!stillThere) continue;
    try {
      (*l.run)(visible);
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, l.owner->TypeName() + (visible ? ".OnBecameVisible: " : ".OnBecameInvisible: ") + e.what());
    } catch (...) {
      Logger::Write(LogType::Exception, l.owner->TypeName() + ".OnBecameVisible: unknown exception");
    }
  }
}

void Renderer::CullAll() {
  VisibilityState& s = Watch();
  std::erase_if(s.watched, [](const Ref<Renderer>& r) { return !r.Get() || r->m_listeners.empty(); });
  if (s.watched.empty()) return;
  std::vector<Camera*> cameras;
  std::vector<std::array<Plane, 6>> planes;
  for (Camera* camera : Camera::allCameras()) {
    if (!camera || !camera->isActiveAndEnabled()) continue;
    cameras.push_back(camera);
    planes.push_back(camera->frustumPlanes());
  }
  for (const Ref<Renderer>& ref : std::vector<Ref<Renderer>>(s.watched)) {
    Renderer* r = ref.Get();
    if (!r) continue;
    bool seen = false;
    GameObject* go = r->gameObject();
    if (r->enabled() && go && go->activeInHierarchy()) {
      const Bounds box = r->bounds();
      for (size_t i = 0; i < cameras.size() && !seen; ++i) {
        if ((cameras[i]->cullingMask() & (1 << go->layer())) == 0) continue;
        seen = Camera::TestPlanesAABB(planes[i].data(), 6, box);
      }
    }
    r->SetVisibleByCulling(seen);
  }
}

void Renderer::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("materials", m_materials);
  s.Field("sortingLayerID", m_sortingLayerID);
  s.Field("sortingLayerName", m_sortingLayerName);
  s.Field("sortingOrder", m_sortingOrder);
  s.Field("shadowCastingMode", m_shadowCastingMode);
  s.Field("receiveShadows", m_receiveShadows);
  s.Field("lightProbeUsage", m_lightProbeUsage);
}

void Renderer::SetMaterial(Material* material) {
  if (m_materials.empty()) {
    m_materials.emplace_back(material);
  } else {
    m_materials.front() = Ref<Material>(material);
  }
  m_instanced = material != nullptr;
}

void Renderer::SetMaterials(std::vector<Ref<Material>> materials) {
  m_materials = std::move(materials);
  m_instanced = !m_materials.empty() && m_materials.front().Get() != nullptr;
  m_ownSlots.assign(m_materials.size(), true);
}

void Renderer::SetSharedMaterial(Material* material) {
  if (m_materials.empty()) {
    m_materials.emplace_back(material);
  } else {
    m_materials.front() = Ref<Material>(material);
  }
  m_instanced = false;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
  m_materials = std::move(materials);
  m_instanced = false;
  m_ownSlots.clear();
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  out.reserve(m_materials.size());
  if (m_ownSlots.size() < m_materials.size()) m_ownSlots.resize(m_materials.size(), false);
  for (size_t i = 0; i < m_materials.size(); ++i) {
    if (i == 0) {
      out.push_back(material());
      continue;
    }
    Material* shared = m_materials[i].Get();
    if (shared && !m_ownSlots[i]) {
      Material* instance = Material::Create(*shared);
      instance->SetName(shared->Name() + " (Instance)");
      m_materials[i] = Ref<Material>(instance);
      m_ownSlots[i] = true;
      shared = instance;
    }
    out.push_back(shared);
  }
  return out;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
  auto it = m_slotBlocks.find(materialIndex);
  block = it == m_slotBlocks.end() ? MaterialPropertyBlock() : it->second;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  m_slotBlocks[materialIndex] = block;
  ++m_blockWrites;
}

Material* Renderer::material() {
  Material* shared = sharedMaterial();
  if (!shared || m_instanced) return shared;
  Material* instance = Material::Create(*shared);
  instance->SetName(shared->Name() + " (Instance)");
  m_materials.front() = Ref<Material>(instance);
  m_instanced = true;
  return instance;
}

}  // namespace engine
