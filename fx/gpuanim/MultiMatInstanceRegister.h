// MultiMatInstanceRegister: puts its object's renderer into an instance
// batch instead of letting the engine draw it: the renderer is disabled at
// creation and enabled again at destruction. Values written for the renderer
// (ints as floats) land in the renderer's slot of its batch; without a batch
// they are ignored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "fx/gpuanim/InstanceBatch.h"

namespace Lumora::GameFramework {

class MultiMatInstanceRegister : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MultiMatInstanceRegister"; }
  void Transfer(engine::Serializer& s) override;

  // The materials the batch draws, in draw order.
  std::vector<engine::Ref<engine::Material>> mat_queue;

  // Taken from the object on first use (renderer, mesh filter's mesh, transform).
  engine::Renderer* Renderer();
  void SetRenderer(engine::Renderer* renderer) { m_renderer = renderer; }
  engine::Mesh* Mesh();
  void SetMesh(engine::Mesh* mesh) { m_mesh = mesh; }
  engine::Transform* Trans();
  void SetTrans(engine::Transform* trans) { m_trans = trans; }

  void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
  void SetFloat(int id, float value);
  void SetVector(int id, const engine::Vector4& value);
  void SetMatrix(int id, const engine::Matrix4x4& value);

  const std::shared_ptr<InstanceBatch>& batch() const { return _batch; }
  // Joins a batch at creation; an animator whose creation ran first (a
  // parent's) has it join when it first writes. Once only.
  void Join();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Renderer> m_renderer;
  engine::Ref<engine::Mesh> m_mesh;
  engine::Ref<engine::Transform> m_trans;
  int Slot();

  std::shared_ptr<InstanceBatch> _batch;
  bool m_joined = false;
  int m_slot = -1;
  int m_slotVersion = -1;  // the batch layout the slot was read in
};

}  // namespace Lumora::GameFramework
