// SoundModule: music, sound and voice. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class SoundModule : public Lumora::GameFramework::ModuleBase<SoundModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.SoundModule")
};

}  // namespace Lumora::GameFramework
