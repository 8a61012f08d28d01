// LoadModule: the public loading interface. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class LoadModule : public Lumora::GameFramework::ModuleBase<LoadModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LoadModule")
};

}  // namespace Lumora::GameFramework
