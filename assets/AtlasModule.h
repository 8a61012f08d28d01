// AtlasModule: sprites from reference-counted atlases. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class AtlasModule : public Lumora::GameFramework::ModuleBase<AtlasModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.AtlasModule")
};

}  // namespace Lumora::GameFramework
