// Scheme controller of an extended image: sprite by name (only while the
// application plays), colour, raycast target and native size. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "ui/ImageEx.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct ImageExSchemeData : SchemeControllerDataBase {
  enum Option : int32_t { SpriteName = 1, Color = 2, RaycastTarget = 4, SetNativeSize = 8 };
  int32_t options = 0;
  std::string spriteName;
  engine::Color color = engine::Color::White();
  bool raycastTarget = true;
  bool setNativeSize = false;
  void Transfer(engine::Serializer& s);
};

class ImageExSchemeController : public SchemeController<ImageExSchemeData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "ImageExSchemeController"; }
  void Transfer(engine::Serializer& s) override;
  void Initialize() override;
  void ApplyScheme(int index) override;

  engine::Ref<ImageEx> imageEx;
};

}  // namespace Lumora::GameFramework
