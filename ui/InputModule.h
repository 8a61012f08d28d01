// InputModule: PC keyboard and mouse input. Registered by the module
// framework; for now it only takes part in the module life cycle.
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class InputModule : public Lumora::GameFramework::ModuleBase<InputModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.InputModule")
};

}  // namespace Lumora::GameFramework
