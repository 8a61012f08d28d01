#include "core/ModuleRegistry.h"

#include <fmt/format.h>

#include <atomic>

#include "core/ModuleBase.h"
#include "engine/Log.h"

namespace Lumora::GameFramework::ModuleRegistry {
namespace {

FindFunction g_find = nullptr;
std::atomic<uint64_t> g_generation{0};

}  // namespace

void Install(FindFunction find) { g_find = find; }

IModuleBase* Find(std::string_view fullName, bool logMiss) { return g_find ? g_find(fullName, logMiss) : nullptr; }

uint64_t Generation() { return g_generation.load(); }

void RegistryChanged() { ++g_generation; }

}  // namespace Lumora::GameFramework::ModuleRegistry

namespace Lumora::GameFramework {

void LogModuleOfAnotherType(std::string_view fullName) {
  engine::Debug::LogError(fmt::format("[Module] {}: the registered module is of another type", fullName));
}

}  // namespace Lumora::GameFramework
