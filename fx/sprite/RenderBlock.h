// RenderBlock: one instanced draw: a mesh, a material, the property block
// and the per-instance data of the sprites it holds.
#pragma once

#include <memory>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "fx/sprite/RenderData.h"

namespace Lumora::GameFramework {

class AnimBase;

class RenderBlock {
 public:
  virtual ~RenderBlock() = default;
  virtual void Add(AnimBase& anim) = 0;
  virtual void Remove(AnimBase& anim) = 0;
  virtual void OnDraw() = 0;

  bool IsMatch(const engine::Material* mat) const { return material.Get() == mat; }
  bool IsFull() const { return data && data->isFull(); }

  engine::Ref<engine::Mesh> mesh;
  engine::Ref<engine::Material> material;
  engine::MaterialPropertyBlock property;
  std::unique_ptr<RenderData> data;
};

}  // namespace Lumora::GameFramework
