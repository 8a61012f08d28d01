#include "garden/GardenLayer.h"

#include "engine/ComponentRegistry.h"
#include "garden/GardenFog.h"
#include "garden/GardenGird.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"
#include "garden/pathfinding/AreaMask.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathMask.h"

namespace Lumora::GameFramework {

void RegisterGardenLayer() {
  // Scenes and templates carry the garden components.
  engine::ComponentRegistry::Register<GardenMapController>("GardenMapController");
  engine::ComponentRegistry::Register<GardenMask>("GardenMask");
  engine::ComponentRegistry::Register<GardenGird>("GardenGird");
  engine::ComponentRegistry::Register<GardenItemManager>("GardenItemManager");
  engine::ComponentRegistry::Register<GardenFog>("GardenFog");
  GardenFog::RegisterSmoothPasses();
  engine::ComponentRegistry::Register<PathAgent>("PathAgent");
  engine::ComponentRegistry::Register<PathMask>("PathMask");
  engine::ComponentRegistry::Register<AreaMask>("AreaMask");
}

}  // namespace Lumora::GameFramework
