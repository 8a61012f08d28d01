// DebugModule: developer diagnostics of TEST builds. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class DebugModule : public Lumora::GameFramework::ModuleBase<DebugModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.DebugModule")
};

}  // namespace Lumora::GameFramework
