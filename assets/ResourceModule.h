// ResourceModule: template instancing. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class ResourceModule : public Lumora::GameFramework::ModuleBase<ResourceModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.ResourceModule")
};

}  // namespace Lumora::GameFramework
