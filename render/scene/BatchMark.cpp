/*
 * Moves an object's readable meshes in and out of a shared batch as the component is enabled and
 * disabled. Awake makes sure of the lists and takes the material, OnEnable and OnDisable go
 * through JoinBatch and LeaveBatch, and the material swaps use the same two calls. m_mat,
 * m_groupId and the object's instance id must be the same on leaving as on joining, or the entry
 * is not found.
 */
#include "render/scene/BatchMark.h"

#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "render/scene/BatchManager.h"

void BatchMark::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_isCheckGPUInstancing", m_isCheckGPUInstancing);
  s.Field("m_meshs", m_meshs);
  s.Field("m_renders", m_renders);
  s.Field("m_groupId", m_groupId);
}

bool BatchMark::Exempt() const { return m_isCheckGPUInstancing && Lumora::GameFramework::GameConfig::SupportInstancing; }

void BatchMark::Awake() {
  if (m_renders.empty() || !m_renders.front()) InitData();
  // The first renderer's material stands for the whole object; without one m_mat stays empty and
  // the mark does not join.
  if (!m_renders.empty() && m_renders.front()) m_mat = m_renders.front()->sharedMaterial();
}

void BatchMark::OnEnable() {
  if (Exempt() || !m_mat || m_isHide) return;
  JoinBatch();
}

void BatchMark::OnDisable() { LeaveBatch(); }

void BatchMark::JoinBatch() {
  // Off even without a manager: a marked object never draws by itself.
  InitRenders();
  if (BatchManager* manager = BatchManager::Instance()) {
    manager->AddMesh(m_mat.Get(), m_groupId, gameObject()->InstanceId(), m_meshs);
  }
}

void BatchMark::LeaveBatch() {
  if (Exempt() || !m_mat) return;
  if (BatchManager* manager = BatchManager::Instance()) {
    manager->RemoveMesh(m_mat.Get(), m_groupId, gameObject()->InstanceId());
  }
}

void BatchMark::SetGroupId(int groupId) {
  // OnDisable leaves the batch under m_groupId, so this has to come before the new id is stored;
  // afterwards the removal would look in the wrong group.
  if (enabled()) SetEnabled(false);
  m_groupId = groupId;
  SetEnabled(true);
}

void BatchMark::ClearGroupId() {
  if (enabled()) SetEnabled(false);
  m_groupId = 0;
}

void BatchMark::ReplaceMaterial(engine::Material* mat, bool hideOri) {
  m_isHide = hideOri;
  if (hideOri && isActiveAndEnabled()) LeaveBatch();
  for (const auto& ref : m_renders) {
    if (engine::MeshRenderer* r = ref.Get()) {
      r->SetSharedMaterial(mat);
      r->SetEnabled(true);
    }
  }
}

void BatchMark::ReductionMaterial(bool showOri) {
  for (const auto& ref : m_renders) {
    if (engine::MeshRenderer* r = ref.Get()) {
      r->SetSharedMaterial(m_mat.Get());
      // Done by hand because InitRenders works once and will not switch these off again.
      r->SetEnabled(false);
    }
  }
  m_isHide = false;
  // If the object never left the batch, joining replaces its entry and adds no duplicate.
  if (showOri && isActiveAndEnabled() && !Exempt() && m_mat) JoinBatch();
}

void BatchMark::InitData() {
  m_meshs.clear();
  m_renders.clear();
  GetExportItem(transform(), m_meshs, m_renders);
}

void BatchMark::InitRenders() {
  if (m_isInit) return;
  m_isInit = true;
  for (const auto& ref : m_renders) {
    if (engine::MeshRenderer* r = ref.Get()) r->SetEnabled(false);
  }
}

void BatchMark::GetExportItem(engine::Transform* tr, std::vector<engine::Ref<engine::MeshFilter>>& meshs,
                              std::vector<engine::Ref<engine::MeshRenderer>>& renders) {
  Collect(tr, true, meshs, renders);
}

void BatchMark::Collect(engine::Transform* tr, bool isRoot, std::vector<engine::Ref<engine::MeshFilter>>& meshs,
                        std::vector<engine::Ref<engine::MeshRenderer>>& renders) {
  if (!tr) return;
  engine::GameObject* go = tr->gameObject();
  // The root is excepted: it may carry the mark that started the walk, and the test would end the
  // walk there.
  if (!isRoot && go->GetComponent<BatchMark>()) return;  // that subtree belongs to its own mark
  if (go->Name().find("shadow") == std::string::npos) {
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (filter && filter->sharedMesh() && filter->sharedMesh()->isReadable()) {
      meshs.emplace_back(filter);
      if (auto* renderer = go->GetComponent<engine::MeshRenderer>()) renders.emplace_back(renderer);
    }
  }
  for (engine::Transform* child : std::vector<engine::Transform*>(tr->Children())) Collect(child, false, meshs, renders);
}
