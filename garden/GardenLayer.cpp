#include "garden/GardenLayer.h"

#include "engine/ComponentRegistry.h"
#include "garden/GardenFog.h"
#include "garden/GardenGird.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"

namespace Lumora::GameFramework {

void RegisterGardenLayer() {
  // Scenes and templates carry the garden components.
  engine::ComponentRegistry::Register<GardenMapController>("GardenMapController");
  engine::ComponentRegistry::Register<GardenMask>("GardenMask");
  engine::ComponentRegistry::Register<GardenGird>("GardenGird");
  engine::ComponentRegistry::Register<GardenItemManager>("GardenItemManager");
  engine::ComponentRegistry::Register<GardenFog>("GardenFog");
  GardenFog::RegisterSmoothPasses();
}

}  // namespace Lumora::GameFramework
