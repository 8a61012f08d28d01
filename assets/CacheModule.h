// CacheModule: timed release of cached objects. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class CacheModule : public Lumora::GameFramework::ModuleBase<CacheModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.CacheModule")
};

}  // namespace Lumora::GameFramework
