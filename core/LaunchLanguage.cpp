#include "core/LaunchLanguage.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void LaunchLanguage::InitLanguage() { engine::Debug::Log("LaunchLanguage.InitLanguage"); }

}  // namespace Lumora::GameFramework
