#include "render/QualityHelper.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

void QualityHelper::InitQuality() { engine::Debug::Log("QualityHelper.InitQuality"); }

}  // namespace Lumora::GameFramework
