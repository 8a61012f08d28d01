// Facts the engine reports about the machine: graphics device, operating
// system, a per-application device identifier, processor, texture formats and
// the active graphics API. Linux values by default; tests and the executable
// may set their own.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The graphics API a start runs on. Headless draws are recorded: Null.
enum class GraphicsDeviceType { Null, OpenGLES3, Vulkan };
std::string_view GraphicsDeviceTypeName(GraphicsDeviceType type);

struct SystemInfoValues {
  // Draws are recorded, not rendered: there is no graphics device to name.
  std::string graphicsDeviceName = "Headless";
  std::string operatingSystem;
  std::string deviceUniqueIdentifier;
  bool supportsInstancing = true;
  bool supportsComputeShaders = true;
  std::string graphicsDeviceVendor = "Headless";
  std::string graphicsDeviceVersion = "Headless 1.0";
  int graphicsMemorySize = 0;  // megabytes
  int supportedRenderTargetCount = 8;
  std::string processorType = "";  // "model name" of /proc/cpuinfo
  int processorFrequency = 0;    // MHz
  int processorCount = 0;
  bool supportsEacRg = false;       // two-channel EAC textures
  bool supportsAstc6x6 = false;     // ASTC 6x6 RGBA textures
  bool supportsImageEffects = true;
  int graphicsTier = 3;
  GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
  bool supports3DTextures = true;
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
  // The first "model name" and "cpu MHz" of a cpuinfo file ("" and 0 when absent).
  static void ReadCpuInfo(const std::string& file, std::string& type, int& frequency);
};

}  // namespace engine
