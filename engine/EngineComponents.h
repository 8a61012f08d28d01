// Registers every component type of the engine under the name data uses for
// it (the transform kinds included). The engine does this when it starts.
#pragma once

namespace engine {

void RegisterEngineComponentTypes();

}  // namespace engine
