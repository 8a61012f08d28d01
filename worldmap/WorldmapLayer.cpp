#include "worldmap/WorldmapLayer.h"

#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapInstancingBase.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapMaskCodeParser.h"

namespace Lumora::GameFramework {

void RegisterWorldmapLayer() {
  ProcessState::AddReset("MapDefine.CameraViewOffset",
                         [] { MapDefine::CameraViewOffset = MapDefine::kCameraViewOffsetStart; });
  ProcessState::AddReset("MapHelper", [] { MapHelper::ResetCaches(); });
  ProcessState::AddReset("MapMaskCodeParserHelper", [] { MapMaskCodeParserHelper::Reset(); });
  ProcessState::AddReset("MapInstancingBase.BatchPool", [] { MapInstancingBase::ClearBatchPool(); });
  // Scenes and templates carry the map components.
  engine::ComponentRegistry::Register<MapItemManager>("MapItemManager");
}

}  // namespace Lumora::GameFramework
