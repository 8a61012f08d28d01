// How the layers below the start-up reach the module registry. The registry
// (ModuleManager) lives in the start-up layer: it installs its lookup here
// when that layer registers, and reports every registry it creates or
// destroys, so that module pointers cached from an old registry go unused.
// Until a lookup is installed no module is found.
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

// Counts the registries created and destroyed: a cached module pointer is
// good only while the generation it was taken in holds.
uint64_t Generation();
void RegistryChanged();

}  // namespace ModuleRegistry
}  // namespace Lumora::GameFramework
