#include "engine/SystemInfo.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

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
    ReadCpuInfo("/proc/cpuinfo", values.processorType, values.processorFrequency);
    values.processorCount = static_cast<int>(std::thread::hardware_concurrency());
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

void SystemInfo::ReadCpuInfo(const std::string& file, std::string& type, int& frequency) {
  type.clear();
  frequency = 0;
  std::ifstream in(file);
  std::string line;
  bool haveType = false;
  bool haveFrequency = false;
  while ((!haveType || !haveFrequency) && std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string_view key(line.data(), colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    std::string_view value(line);
    value.remove_prefix(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (!haveType && key == "model name") {
      type = value;
      haveType = true;
    } else if (!haveFrequency && key == "cpu MHz") {
      frequency = static_cast<int>(std::strtod(std::string(value).c_str(), nullptr));
      haveFrequency = true;
    }
  }
}

std::string_view GraphicsDeviceTypeName(GraphicsDeviceType type) {
  switch (type) {
    case GraphicsDeviceType::Null:
      return "Null";
    case GraphicsDeviceType::OpenGLES3:
      return "OpenGLES3";
    case GraphicsDeviceType::Vulkan:
      return "Vulkan";
  }
  return "Null";
}

}  // namespace engine
