// ChatModule: the chat client and its Lua events. Registered by the module framework; for now it only
// takes part in the module life cycle (ready once initialised).
#pragma once

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class ChatModule : public Lumora::GameFramework::ModuleBase<ChatModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.ChatModule")
};

}  // namespace Lumora::GameFramework
