// LocalNotificationModule: local notifications. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class LocalNotificationModule : public Lumora::GameFramework::ModuleBase<LocalNotificationModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LocalNotificationModule")
};

}  // namespace Lumora::GameFramework
