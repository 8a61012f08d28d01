// Scheme controller of a renderer: materials, shadows and sorting, each by
// its option flag in bit order. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct RendererControllerSchemeData : SchemeControllerDataBase {
  enum Option : int32_t {
    Material = 1,
    Materials = 2,
    SharedMaterial = 4,
    SharedMaterials = 8,
    ShadowCastingMode = 16,
    ReceiveShadows = 32,
    SortingLayerID = 64,
    SortingLayerName = 128,
    SortingOrder = 256,
  };
  int32_t options = 0;
  engine::Ref<engine::Material> material;
  std::vector<engine::Ref<engine::Material>> materials;
  engine::Ref<engine::Material> sharedMaterial;
  std::vector<engine::Ref<engine::Material>> sharedMaterials;
  engine::ShadowCastingMode shadowCastingMode = engine::ShadowCastingMode::On;
  bool receiveShadows = true;
  int sortingLayerID = 0;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  void Transfer(engine::Serializer& s);
};

class RendererSchemeController : public SchemeController<RendererControllerSchemeData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "RendererSchemeController"; }
  void Transfer(engine::Serializer& s) override;
  void Initialize() override;
  void ApplyScheme(int index) override;

  engine::Ref<engine::Renderer> ctrlTarget;
};

}  // namespace Lumora::GameFramework
