// The native side of the Vulkan / OpenGL ES choice, which the graphics-API
// plugin makes at the next start: hands hot-updated GPU tables to it, keeps
// the forced-OpenGL file in line with the downloadable device list and the
// player's switch, and reports the plugin's decision once per process (a log
// line and the "vulkan_set" trace point). Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class VkSetHelper {
 public:
  static constexpr const char* kSwitchOnKey = "__VULKAN_SWITCH_ON__";
  static constexpr const char* kForceOpenGlKey = "__VULKAN_FORCE_OPENGL__";
  static constexpr const char* kDeviceListName = "device_d";
  static inline const char* const FileNames[] = {"gpus_p", "gpus_r"};
  // A hot-updated list of device models; anything larger is refused.
  static constexpr size_t kMaxDeviceListBytes = 1 << 20;

  // Before the launch tasks: remembers the tables' codes ("" for an absent file).
  static void OnLaunchStart();
  // After them: hands changed tables over, reports (first launch of the
  // process only) and applies the device list.
  static void OnLaunchFinish(bool isRestart);

  static bool IsForceOpenGL();
  static bool IsVulkanSwitchOn();
  static bool SupportVulkan();
  // Stores the switch, saves the preferences at once, then SetForceOpenGL.
  static void SwitchVulkan(bool on);
  // The forced-OpenGL file exists when the switch is off or the device is listed.
  static void SetForceOpenGL(bool inConfig, bool switchOn);

  // The plugin's answers are dropped.
  static void CreateMarkFile();
  static void ForceDeleteMarkFile();
  static void CreateForceOpenGlFile();
  static void DeleteForceOpenGlFile();
  static void CreateLogicMarkFile();
  static void DeleteLogicMarkFile();

  // The steps of OnLaunchFinish.
  static bool CheckAndApplyGPUConfig(const std::string& name);
  static void ApplyData(bool changed);
  static void CheckAndApplyDeviceConfig(const std::string& name);
  static void OnTraceData(const std::string& config, const std::string& desc);
  // Whether a device-list text names the model in its "AllowDevice" array;
  // throws BoundedJson::Error on text that is not JSON or past the limits.
  static bool IsDeviceListed(std::string_view json, std::string_view model);

  static const std::map<std::string, std::string>& FileCodesBefore() { return ms_fileCodeBefore; }
  static void Reset() { ms_fileCodeBefore.clear(); }

 private:
  static inline std::map<std::string, std::string> ms_fileCodeBefore;
};

}  // namespace Lumora::GameFramework
