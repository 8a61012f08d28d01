#include "app/ClientLayers.h"

#include "assets/AssetsLayer.h"
#include "boot/BootLayer.h"
#include "core/CoreLayer.h"
#include "devtools/DevtoolsLayer.h"
#include "facade/FacadeLayer.h"
#include "fx/FxLayer.h"
#include "garden/GardenLayer.h"
#include "lua/LuaLayer.h"
#include "net/NetLayer.h"
#include "platform/PlatformLayer.h"
#include "render/RenderLayer.h"
#include "ui/UiLayer.h"
#include "worldmap/WorldmapLayer.h"

namespace Lumora::GameFramework {

void RegisterClientLayers() {
  RegisterCoreLayer();
  RegisterAssetsLayer();
  RegisterLuaLayer();
  RegisterUiLayer();
  RegisterPlatformLayer();
  RegisterRenderLayer();
  RegisterFxLayer();
  RegisterNetLayer();
  RegisterWorldmapLayer();
  RegisterGardenLayer();
  RegisterDevtoolsLayer();
  RegisterBootLayer();
  RegisterFacadeLayer();
}

}  // namespace Lumora::GameFramework
