// Scheme controller that shows or hides its object: by activation, by a zero
// scale, or by moving it to a hiding place. The scale and position modes
// record the original value at the first hide and restore it at every show;
// every hide hides again. Main thread.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

enum class ShowHideStyle { SetActive = 0, Scale = 1, Pos = 2 };

struct ShowHideSchemeControllerData : SchemeControllerDataBase {
  bool isShow = true;
  ShowHideStyle showHideMode = ShowHideStyle::SetActive;
  engine::Vector3 hideLocalPos = engine::Vector3::Zero();
  void Transfer(engine::Serializer& s);
};

class ShowHideSchemeController : public SchemeController<ShowHideSchemeControllerData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "ShowHideSchemeController"; }
  void Transfer(engine::Serializer& s) override;
  void Initialize() override {}
  void ApplyScheme(int index) override;

  bool isRecordOriginScale = false;
  engine::Vector3 originScale = engine::Vector3::One();
  bool isRecordOriginLocalPos = false;
  engine::Vector3 originLocalPos = engine::Vector3::Zero();
};

}  // namespace Lumora::GameFramework
