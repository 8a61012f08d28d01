// SingleObjectShowHide: shows and hides one object by its scale (the
// default; the object stays active) or by its active state. Animation
// events and controls call it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Transform.h"

enum class ShowHideType { SetActive = 1, Scale = 2 };

class SingleObjectShowHide : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SingleObjectShowHide"; }
  void Transfer(engine::Serializer& s) override;

  void Show() { ShowHide(true); }
  void Hide() { ShowHide(false); }
  void ShowHide(bool isShow);

  engine::Ref<engine::Transform> targetObj;
  ShowHideType showHideType = ShowHideType::Scale;
};
