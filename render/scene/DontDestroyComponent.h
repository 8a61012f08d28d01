// DontDestroyComponent: keeps its (root) object across scene loads, then
// removes itself.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class DontDestroyComponent : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DontDestroyComponent"; }

 protected:
  void Awake() override;
};

}  // namespace Lumora::GameFramework
