#include "worldmap/WorldmapLayer.h"

#include "core/ProcessState.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapMaskCodeParser.h"

namespace Lumora::GameFramework {

void RegisterWorldmapLayer() {
  ProcessState::AddReset("MapDefine.CameraViewOffset",
                         [] { MapDefine::CameraViewOffset = MapDefine::kCameraViewOffsetStart; });
  ProcessState::AddReset("MapHelper", [] { MapHelper::ResetCaches(); });
  ProcessState::AddReset("MapMaskCodeParserHelper", [] { MapMaskCodeParserHelper::Reset(); });
}

}  // namespace Lumora::GameFramework
