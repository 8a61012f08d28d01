// VFXModule: effects by asset path. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::VFX {

class VFXModule : public Lumora::GameFramework::ModuleBase<VFXModule> {
  COBALT_MODULE_NAME("Lumora.VFX.VFXModule")
};

}  // namespace Lumora::VFX
