// Facts the engine reports about the machine: graphics device, operating
// system, a per-application device identifier and instancing support.
// Linux values by default; tests and the executable may set their own.
#pragma once

#include <string>

namespace engine {

struct SystemInfoValues {
  // Draws are recorded, not rendered: there is no graphics device to name.
  std::string graphicsDeviceName = "Headless";
  std::string operatingSystem;
  std::string deviceUniqueIdentifier;
  bool supportsInstancing = true;
};

class SystemInfo {
 public:
  // The values in use; the Linux ones until Set is called.
  static const SystemInfoValues& Current();
  static void Set(SystemInfoValues values);
  // Back to the Linux values.
  static void Reset();

  // "Linux <kernel release> <machine>" from uname.
  static std::string LinuxOperatingSystem();
  // 32 hex digits derived from /etc/machine-id for this application only, so
  // the machine's own identifier never leaves it; empty when it is unreadable.
  static std::string LinuxDeviceIdentifier();
};

}  // namespace engine
