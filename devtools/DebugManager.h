// Developer diagnostics component (the error window) on the entry object.
// For now it is present and does nothing.
#pragma once

#include "engine/Component.h"

namespace Lumora::GameFramework {

class DebugManager : public engine::Behaviour {};

}  // namespace Lumora::GameFramework
