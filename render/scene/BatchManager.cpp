/*
 * Collects mesh changes during a frame and rebuilds the affected combined meshes in one pass.
 * AddMesh and RemoveMesh edit the Data of a pair and call SetDirty, which starts a coroutine
 * unless one is pending; at the end of the frame CheckRefresh takes the dirty set and calls
 * Data::Refresh for the pairs in it. m_isChecking is the guard that keeps a second coroutine from
 * starting. Disabling cancels the coroutine but keeps the dirty pairs, and OnEnable starts it
 * again for them.
 */
#include "render/scene/BatchManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"

namespace {

constexpr int kMaxVertices = 65535;

}  // namespace

void BatchManager::Data::Add(int64_t id, std::vector<engine::Ref<engine::MeshFilter>> meshs, engine::Material* mat) {
  // Stays true after the last object is removed, so Refresh still runs then and deactivates the
  // combined objects.
  m_hasSubMeshes = true;
  auto it = std::find_if(m_subMeshDic.begin(), m_subMeshDic.end(), [id](const auto& e) { return e.first == id; });
  if (it != m_subMeshDic.end()) {
    it->second = std::move(meshs);
  } else {
    m_subMeshDic.emplace_back(id, std::move(meshs));
  }
  m_mat = mat;
}

bool BatchManager::Data::Remove(int64_t id) {
  return std::erase_if(m_subMeshDic, [id](const auto& e) { return e.first == id; }) > 0;
}

void BatchManager::Data::Refresh(int64_t key1, int key2, BatchManager& owner) {
  if (!m_hasSubMeshes) return;
  ++owner.m_refreshCount;
  // Buckets by the running vertex sum: a new one once the sum passes 65535,
  // starting from that mesh's count; the first source always opens bucket 0.
  std::vector<std::vector<engine::CombineInstance>> buckets;
  int running = 0;
  int layer = 0;
  for (const auto& [id, filters] : m_subMeshDic) {
    for (const auto& ref : filters) {
      engine::MeshFilter* filter = ref.Get();
      if (!filter) continue;
      engine::Mesh* mesh = filter->sharedMesh();
      if (!mesh) continue;
      const int count = mesh->vertexCount();
      if (buckets.empty()) {
        buckets.emplace_back();
        running = count;
      } else {
        running += count;
        // A sum of exactly 65535 still fits. Counts 40000, 20000 and 10000 give 60000 in the first
        // bucket; 70000 is too many, so the third mesh opens a second bucket with running at
        // 10000.
        if (running > kMaxVertices) {
          buckets.emplace_back();
          running = count;
        }
      }
      // The matrix is taken now, so a source that moves later stays where it was in the combined
      // mesh until its pair is rebuilt.
      buckets.back().push_back({mesh, 0, filter->transform()->LocalToWorldMatrix()});
      layer = filter->gameObject()->layer();
    }
  }
  for (size_t i = 0; i < buckets.size(); ++i) {
    // A slot whose object is gone is filled again at the same index, so bucket i keeps using
    // m_meshs[i].
    if (i >= m_meshs.size() || !m_meshs[i]) {
      auto* go = engine::GameObject::Create(fmt::format("BatchMesh_{}_{}_{}", key1, key2, i));
      go->transform()->SetParent(owner.transform(), true);
      go->SetLayer(layer);
      auto* filter = go->AddComponent<engine::MeshFilter>();
      filter->SetSharedMesh(new engine::Mesh());
      go->AddComponent<engine::MeshRenderer>();
      if (i < m_meshs.size()) {
        m_meshs[i] = filter;
      } else {
        m_meshs.emplace_back(filter);
      }
    }
    engine::MeshFilter* filter = m_meshs[i].Get();
    engine::Mesh* mesh = filter->sharedMesh();
    mesh->Clear();
    mesh->CombineMeshes(buckets[i], true, true);
    if (auto* renderer = filter->gameObject()->GetComponent<engine::MeshRenderer>()) {
      renderer->SetSharedMaterial(m_mat.Get());
    }
    filter->gameObject()->SetActive(true);
  }
  // With three objects and one bucket, indexes 2 and 1 are switched off; with no buckets left, all
  // are.
  for (size_t i = m_meshs.size(); i > buckets.size(); --i) {
    if (engine::MeshFilter* filter = m_meshs[i - 1].Get()) filter->gameObject()->SetActive(false);
  }
}

void BatchManager::Awake() {
  if (!ms_instance) ms_instance = this;
}

void BatchManager::OnEnable() {
  if (!m_dirtyDic.empty() && !m_isChecking) StartRefresh();
}

void BatchManager::OnDisable() { CancelRefresh(); }

void BatchManager::StartRefresh() {
  m_isChecking = true;
  m_refresh = StartCoroutine(RefreshAtEndOfFrame());
}

engine::Routine BatchManager::RefreshAtEndOfFrame() {
  co_yield engine::WaitForEndOfFrame{};
  CheckRefresh();
}

void BatchManager::CancelRefresh() {
  if (!m_isChecking) return;
  m_isChecking = false;
  StopCoroutine(m_refresh);
  m_refresh = {};
}

void BatchManager::OnDestroy() {
  CancelRefresh();
  m_dataDic.clear();
  m_dirtyDic.clear();
  if (ms_instance.Get() == this) ms_instance = nullptr;
}

void BatchManager::AddMesh(engine::Material* mat, int groupId, int64_t objId,
                           std::vector<engine::Ref<engine::MeshFilter>> meshs) {
  if (!mat) return;
  // The key is the material's instance id, so two instances with equal settings are batched apart.
  const int64_t key = mat->InstanceId();
  std::unique_ptr<Data>& data = m_dataDic[key][groupId];
  if (!data) data = std::make_unique<Data>();
  data->Add(objId, std::move(meshs), mat);
  SetDirty(key, groupId);
}

void BatchManager::RemoveMesh(engine::Material* mat, int groupId, int64_t objId) {
  if (!mat) return;
  const int64_t key = mat->InstanceId();
  auto byMaterial = m_dataDic.find(key);
  if (byMaterial == m_dataDic.end()) return;
  auto byGroup = byMaterial->second.find(groupId);
  // An id that was not in the pair changes nothing, so no rebuild is scheduled.
  if (byGroup == byMaterial->second.end() || !byGroup->second->Remove(objId)) return;
  SetDirty(key, groupId);
}

void BatchManager::SetDirty(int64_t key1, int key2) {
  m_dirtyDic[key1][key2] = true;
  if (!m_isChecking && isActiveAndEnabled()) StartRefresh();
}

BatchManager::Data* BatchManager::FindData(engine::Material* mat, int groupId) const {
  if (!mat) return nullptr;
  auto byMaterial = m_dataDic.find(mat->InstanceId());
  if (byMaterial == m_dataDic.end()) return nullptr;
  auto byGroup = byMaterial->second.find(groupId);
  return byGroup == byMaterial->second.end() ? nullptr : byGroup->second.get();
}

int BatchManager::dirtyPairCount() const {
  int n = 0;
  for (const auto& [key, groups] : m_dirtyDic) n += static_cast<int>(groups.size());
  return n;
}

void BatchManager::CheckRefresh() {
  m_refresh = {};
  const auto dirty = std::move(m_dirtyDic);
  // A moved-from map is valid but its content is unspecified, so the clear is what guarantees an
  // empty dirty set.
  m_dirtyDic.clear();
  for (const auto& [key1, groups] : dirty) {
    for (const auto& [key2, unused] : groups) {
      if (Data* data = m_dataDic[key1][key2].get()) data->Refresh(key1, key2, *this);
    }
  }
  m_isChecking = false;
}
