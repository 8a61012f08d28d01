// SDKModule: the platform SDK bridge. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class SDKModule : public Lumora::GameFramework::ModuleBase<SDKModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.SDKModule")
};

}  // namespace Lumora::GameFramework
