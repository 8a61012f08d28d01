#include "fx/gpuanim/MultiMatInstanceMgr.h"

#include <algorithm>

#include "fx/gpuanim/MultiMatInstanceRegister.h"

namespace Lumora::GameFramework {

std::vector<std::shared_ptr<InstanceBatch>>& MultiMatInstanceMgr::batchQueue() {
  static std::vector<std::shared_ptr<InstanceBatch>> queue;
  return queue;
}

int MultiMatInstanceMgr::ContainsBatch(MultiMatInstanceRegister* reg) const {
  if (!reg) return -1;
  engine::Mesh* mesh = reg->Mesh();
  const auto& queue = batchQueue();
  for (size_t i = 0; i < queue.size(); ++i) {
    const InstanceBatch& batch = *queue[i];
    if (batch.sharedMesh.Get() == mesh && batch.count < InstanceBatch::MAX_SIZE_PER_BATCH &&
        CompArr(batch.sharedMaterials, reg->mat_queue)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::shared_ptr<InstanceBatch> MultiMatInstanceMgr::Register(MultiMatInstanceRegister* reg, engine::Transform* trans) {
  if (!reg) return nullptr;
  auto& queue = batchQueue();
  if (const int index = ContainsBatch(reg); index >= 0) {
    std::shared_ptr<InstanceBatch> batch = queue[static_cast<size_t>(index)];
    if (batch->AddToBatch(trans)) return batch;
  }
  auto batch = std::make_shared<InstanceBatch>(reg->Mesh(), reg->mat_queue, reg->Renderer());
  queue.push_back(batch);
  return batch;
}

void MultiMatInstanceMgr::Remove(const std::shared_ptr<InstanceBatch>& batch, engine::Transform* trans) {
  if (!batch) return;
  batch->Remove(trans);
  if (batch->count == 0) std::erase(batchQueue(), batch);
}

void MultiMatInstanceMgr::Update() {
  auto& queue = batchQueue();
  // A copy: a draw may empty its batch.
  const std::vector<std::shared_ptr<InstanceBatch>> batches = queue;
  for (const auto& batch : batches) {
    batch->Bacth();
    if (batch->count == 0) std::erase(queue, batch);
  }
}

}  // namespace Lumora::GameFramework
