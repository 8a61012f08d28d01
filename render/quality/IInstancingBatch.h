// IInstancingBatch: what InstancingManager keeps under a key.
#pragma once

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "render/quality/InstancingObject.h"

namespace Lumora::GameFramework {

class IInstancingBatch {
 public:
  virtual ~IInstancingBatch() = default;
  virtual void Init(engine::Mesh* mesh, engine::Material* material, bool isDynamic) = 0;
  virtual void Dispose() = 0;
  virtual void AddObject(InstancingObject* item) = 0;
  virtual void RemoveObject(InstancingObject* item) = 0;
  virtual void Draw() = 0;
  virtual void SetRenderLayer(int layer) = 0;
  // Empty for longer than the asset cache time.
  virtual bool IsCanRemove() const = 0;
};

}  // namespace Lumora::GameFramework
