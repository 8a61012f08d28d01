/*
 * Looks batches up by key and, once per tick, draws each one or retires it when it reports that it
 * can go. Both removal paths take a batch out of the map before disposing it.
 */
#include "render/quality/InstancingManager.h"

#include "core/Helper.h"

namespace Lumora::GameFramework {

bool InstancingManager::FindBatch(int key, IInstancingBatch*& batch) const {
  auto it = m_batches.find(key);
  batch = it != m_batches.end() ? it->second.get() : nullptr;
  return batch != nullptr;
}

void InstancingManager::Clear() {
  // Moved out first, so code reached from Dispose finds no batches here.
  auto batches = std::move(m_batches);
  m_batches.clear();
  for (auto& [key, batch] : batches) batch->Dispose();
}

void InstancingManager::Tick() {
  const int count = Helper::CopyToKeyBuffer(m_batches, m_keyBuffer);
  for (int i = 0; i < count; ++i) {
    auto it = m_batches.find(m_keyBuffer[static_cast<size_t>(i)]);
    // Drawing runs the objects' own UpdateData, which may change the map, so each copied key is
    // looked up again.
    if (it == m_batches.end()) continue;
    if (it->second->IsCanRemove()) {
      std::unique_ptr<IInstancingBatch> batch = std::move(it->second);
      m_batches.erase(it);
      batch->Dispose();
    } else {
      it->second->Draw();
    }
  }
}

}  // namespace Lumora::GameFramework
