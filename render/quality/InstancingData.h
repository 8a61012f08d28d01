// InstancingData: one block of an instancing batch, the matrices of one
// instanced draw (at most 500). The plain block computes each matrix on the
// main thread as it is filled and draws the current state. Users subclass it
// for per-instance values of their own.
#pragma once

#include <vector>

#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "render/quality/InstancingObject.h"

namespace Lumora::GameFramework {

class InstancingData {
 public:
  static constexpr int kMaxCount = 500;

  InstancingData() : matrices(kMaxCount) {}
  virtual ~InstancingData() = default;
  InstancingData(const InstancingData&) = delete;
  InstancingData& operator=(const InstancingData&) = delete;

  virtual void Dispose() {}
  virtual void Init() {}
  virtual void Clear() {}
  // matrices[index] = the item's translation-rotation-scale matrix.
  virtual void FillItem(int index, InstancingObject& item);
  virtual void PreDraw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block, int count,
                       int layer);
  // One instanced draw of sub-mesh 0 with the first count matrices, no
  // shadows cast or received, on the layer, for every camera.
  virtual void Draw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block, int count,
                    int layer);

  std::vector<engine::Matrix4x4> matrices;
};

}  // namespace Lumora::GameFramework
