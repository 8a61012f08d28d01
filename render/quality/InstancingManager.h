// InstancingManager: the instancing batches under integer keys. Every late
// frame it goes over a copy of the keys: a batch empty for longer than the
// asset cache time is disposed and removed, every other one drawn. The
// manager owns its batches; destroying it disposes them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ComponentSingleton.h"
#include "render/quality/IInstancingBatch.h"

namespace Lumora::GameFramework {

class InstancingManager : public ComponentSingleton<InstancingManager> {
 public:
  InstancingManager() = default;
  std::string TypeName() const override { return "InstancingManager"; }

  // The batch under the key, if any.
  bool FindBatch(int key, IInstancingBatch*& batch) const;
  // The batch under the key; without one a new T is made and kept under it,
  // and true is returned: only then does the caller initialise it (Init,
  // render layer).
  template <typename T>
  bool GetBatch(int key, IInstancingBatch*& batch) {
    static_assert(std::is_base_of_v<IInstancingBatch, T>, "batches are IInstancingBatch");
    if (FindBatch(key, batch)) return false;
    auto made = std::make_unique<T>();
    batch = made.get();
    m_batches.emplace(key, std::move(made));
    return true;
  }
  // Disposes every batch and forgets them.
  void Clear();
  int batchCount() const { return static_cast<int>(m_batches.size()); }

  // One late frame's work (the late update calls it).
  void Tick();

 protected:
  void LateUpdate() override { Tick(); }
  void OnDestroy() override { Clear(); }

 private:
  std::vector<int> m_keyBuffer;
  std::map<int, std::unique_ptr<IInstancingBatch>> m_batches;
};

}  // namespace Lumora::GameFramework
