#include "fx/gpuanim/MultiMatInstanceRegister.h"

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/GPUAnimatorMgr.h"
#include "fx/gpuanim/MultiMatInstanceMgr.h"

namespace Lumora::GameFramework {

void MultiMatInstanceRegister::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("mat_queue", mat_queue);
}

engine::Renderer* MultiMatInstanceRegister::Renderer() {
  if (!m_renderer) m_renderer = GetComponent<engine::Renderer>();
  return m_renderer.Get();
}

engine::Mesh* MultiMatInstanceRegister::Mesh() {
  if (!m_mesh) {
    if (auto* filter = GetComponent<engine::MeshFilter>()) m_mesh = filter->sharedMesh();
  }
  return m_mesh.Get();
}

engine::Transform* MultiMatInstanceRegister::Trans() {
  if (!m_trans) m_trans = transform();
  return m_trans.Get();
}

int MultiMatInstanceRegister::Slot() {
  if (m_slotVersion != _batch->layoutVersion()) {
    m_slot = _batch->IndexOf(Trans());
    m_slotVersion = _batch->layoutVersion();
  }
  return m_slot;
}

void MultiMatInstanceRegister::SetFloat(int id, float value) {
  if (!_batch) return;
  if (const int slot = Slot(); slot >= 0) {
    _batch->SetFloatAt(slot, id, value);
  } else {
    _batch->SetFloat(Trans(), id, value);  // not in it: the batch's error
  }
}

void MultiMatInstanceRegister::SetVector(int id, const engine::Vector4& value) {
  if (!_batch) return;
  if (const int slot = Slot(); slot >= 0) {
    _batch->SetVectorAt(slot, id, value);
  } else {
    _batch->SetVector(Trans(), id, value);
  }
}

void MultiMatInstanceRegister::SetMatrix(int id, const engine::Matrix4x4& value) {
  if (!_batch) return;
  if (const int slot = Slot(); slot >= 0) {
    _batch->SetMatrixAt(slot, id, value);
  } else {
    _batch->SetMatrix(Trans(), id, value);
  }
}

void MultiMatInstanceRegister::Join() {
  if (m_joined) return;
  m_joined = true;
  if (engine::Renderer* renderer = Renderer()) renderer->SetEnabled(false);
  _batch = GPUAnimatorMgr::Instance()->multiMatInst().Register(this, Trans());
}

void MultiMatInstanceRegister::Awake() { Join(); }

void MultiMatInstanceRegister::OnDestroy() {
  if (engine::Renderer* renderer = m_renderer.Get()) renderer->SetEnabled(true);
  if (!_batch) return;
  std::shared_ptr<InstanceBatch> batch = std::move(_batch);
  // Without the manager the batch drops the instance at its next draw.
  if (GPUAnimatorMgr::instance() && batch->IndexOf(m_trans.Get()) >= 0) {
    GPUAnimatorMgr::instance()->multiMatInst().Remove(batch, m_trans.Get());
  }
}

}  // namespace Lumora::GameFramework
