// Scheme controller of its own UI rectangle: the option flags select the
// rectangle's properties (RectTransformProperty bits), applied in bit
// order. Flip(flipScale) mirrors the stored sets. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "ui/RectTransformController.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct RectTransformSchemeData : SchemeControllerDataBase {
  int32_t options = 0;  // RectTransformProperty bits
  RectTransformValues values;
  void Transfer(engine::Serializer& s);
};

class RectTransformSchemeController : public SchemeController<RectTransformSchemeData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "RectTransformSchemeController"; }
  void Initialize() override;
  void ApplyScheme(int index) override;
  void Flip(bool flipScale);

  engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace Lumora::GameFramework
