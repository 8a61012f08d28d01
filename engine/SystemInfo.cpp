#include "engine/SystemInfo.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

namespace engine {
namespace {

std::optional<SystemInfoValues> g_values;

// FNV-1a, 64 bits, from a given start.
uint64_t Fnv1a(std::string_view text, uint64_t hash) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace

const SystemInfoValues& SystemInfo::Current() {
  if (!g_values) {
    SystemInfoValues values;
    values.operatingSystem = LinuxOperatingSystem();
    values.deviceUniqueIdentifier = LinuxDeviceIdentifier();
    g_values = std::move(values);
  }
  return *g_values;
}

void SystemInfo::Set(SystemInfoValues values) { g_values = std::move(values); }

void SystemInfo::Reset() { g_values.reset(); }

std::string SystemInfo::LinuxOperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return fmt::format("{} {} {}", name.sysname, name.release, name.machine);
}

std::string SystemInfo::LinuxDeviceIdentifier() {
  std::ifstream in("/etc/machine-id");
  std::string machineId;
  if (!(in >> machineId) || machineId.empty()) return {};
  const std::string keyed = "cobalt-harbor/" + machineId;
  return fmt::format("{:016x}{:016x}", Fnv1a(keyed, 0xcbf29ce484222325ULL), Fnv1a(keyed, 0x84222325cbf29ce4ULL));
}

}  // namespace engine
