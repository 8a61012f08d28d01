// Plays a fixed clip (a cut, restarting it) whenever its object is enabled.
#pragma once

#include <string>

#include "engine/Component.h"
#include "fx/avatar/CustomAnimatorController.h"

namespace Lumora::GameFramework {

class CustomAnimatorControllerOnEnablePlay : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CustomAnimatorControllerOnEnablePlay"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<CustomAnimatorController> controller;
  std::string animationName;

 protected:
  void OnEnable() override;
};

}  // namespace Lumora::GameFramework
