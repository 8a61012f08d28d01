// The thin bridge to the graphics-API plugin's two Java classes. Every call
// takes effect at the next start of the application.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/javabridge/JavaBridge.h"

namespace VulkanSet {

class VkSet {
 public:
  static constexpr const char* kVkSetClass = "com.vk.set.VkSet";
  static constexpr const char* kVkSetPartClass = "com.vk.set.VkSetPart";

  // Which of the plugin's tables decided: P the conservative one, R the optimistic one.
  enum class ConfigType : int32_t { None = 0, P = 1, R = 2 };
  // Why the plugin did not choose Vulkan.
  enum class ReasonType : int32_t {
    REASON_NONE = 0,
    REASON_FORCE = 1,
    REASON_NO_CONFIG = 2,
    REASON_API_LIMIT = 3,
    REASON_VULKAN_VERSION_LIMIT = 4,
    REASON_EMULATOR = 5,
    REASON_MARK_FILE = 6,
  };
  static const char* ConfigTypeName(int config);
  static const char* ReasonTypeName(int reason);

  // Made on first use and kept.
  static const engine::javabridge::AndroidJavaClass& JavaVkSet();
  static const engine::javabridge::AndroidJavaClass& JavaVkSetPart();

  // Logs the warning "write file : <desFile>", then stores the bytes under that name.
  static void WriteFileDirect(const std::vector<uint8_t>& bytes, const std::string& desFile);
  static bool CreateMarkFile();
  static bool ForceDeleteMarkFile();
  static float GetVulkanLevel();
  static std::string GetPhoneName();
  static bool CreateForceOpenGlFile();
  static bool DeleteForceOpenGlFile();
  static bool LogicMarkFileIsExists();
  static bool CreateLogicMarkFile();
  static bool DeleteLogicMarkFile();
};

}  // namespace VulkanSet
