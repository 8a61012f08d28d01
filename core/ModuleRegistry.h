// How the layers below the start-up reach the module registry. The registry
// (ModuleManager) lives in the start-up layer: it installs its lookup here
// when that layer registers, and reports every registry it creates or
// destroys. Until a lookup is installed no module is found.
#pragma once

#include <cstdint>
#include <string_view>

namespace Lumora::GameFramework {

class IModuleBase;

namespace ModuleRegistry {

// The first module of that full name in registration order, or null; a miss
// is logged by the registry when logMiss is set.
using FindFunction = IModuleBase* (*)(std::string_view fullName, bool logMiss);

void Install(FindFunction find);
IModuleBase* Find(std::string_view fullName, bool logMiss);

// Counts the registries created and destroyed. An object that registered
// itself with modules and may outlive their registry (a cache: the process
// reset destroys the registry before the bundle manager's cache) leaves them
// alone once the generation it registered in is over.
uint64_t Generation();
void RegistryChanged();

}  // namespace ModuleRegistry
}  // namespace Lumora::GameFramework
