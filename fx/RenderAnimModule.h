// RenderAnimModule: sprite-frame animation. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class RenderAnimModule : public Lumora::GameFramework::ModuleBase<RenderAnimModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.RenderAnimModule")
};

}  // namespace Lumora::GameFramework
