#include "render/ShadowConfig.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void ShadowConfig::ApplyRunTime() { engine::Debug::Log("ShadowConfig.ApplyRunTime"); }

}  // namespace Lumora::GameFramework
