#include "garden/scenes/CitySurvivor.h"

namespace Lumora::GameFramework {

// What a survivor's walk should be is not settled; the scripts may call it.
void CitySurvivor::Move(const std::vector<engine::Vector3>&, float) {}

}  // namespace Lumora::GameFramework
