/*
 * Forwards calls to static methods of two Java classes through the engine's Android bridge, and
 * turns config and reason codes into names. JavaVkSet and JavaVkSetPart supply the class objects
 * that the forwarding methods share.
 */
#include "render/quality/VkSet.h"

#include "engine/Log.h"

namespace VulkanSet {

using engine::javabridge::AndroidJavaClass;

const char* VkSet::ConfigTypeName(int config) {
  switch (config) {
    case 0:
      return "None";
    case 1:
      return "P";
    case 2:
      return "R";
    default:
      return "Unknown";
  }
}

const char* VkSet::ReasonTypeName(int reason) {
  static const char* const kNames[] = {"REASON_NONE",     "REASON_FORCE",    "REASON_NO_CONFIG",
                                       "REASON_API_LIMIT", "REASON_VULKAN_VERSION_LIMIT", "REASON_EMULATOR",
                                       "REASON_MARK_FILE"};
  // The upper bound 6 is the last index of the seven names above, so both must change together.
  if (reason < 0 || reason > 6) return "Unknown";
  return kNames[reason];
}

const AndroidJavaClass& VkSet::JavaVkSet() {
  // Built on the first call and kept from then on, so later calls reuse the same class object.
  static const AndroidJavaClass cls(kVkSetClass);
  return cls;
}

const AndroidJavaClass& VkSet::JavaVkSetPart() {
  static const AndroidJavaClass cls(kVkSetPartClass);
  return cls;
}

void VkSet::WriteFileDirect(const std::vector<uint8_t>& bytes, const std::string& desFile) {
  engine::Debug::LogWarning("write file : " + desFile);
  // The Java method is chosen by its name, so the string has to match it exactly. The path goes
  // first here, the reverse of this method's own parameters.
  JavaVkSet().CallStatic("WhiteFile", desFile, bytes);
}

bool VkSet::CreateMarkFile() { return JavaVkSet().CallStatic<bool>("CreateMarkFile"); }
// The Java name has no Force in it, unlike this method's.
bool VkSet::ForceDeleteMarkFile() { return JavaVkSet().CallStatic<bool>("DeleteMarkFile"); }
float VkSet::GetVulkanLevel() { return JavaVkSet().CallStatic<float>("GetVulkanLevel"); }
std::string VkSet::GetPhoneName() { return JavaVkSet().CallStatic<std::string>("GetPhoneName"); }
bool VkSet::CreateForceOpenGlFile() { return JavaVkSetPart().CallStatic<bool>("CreateForceOpenGlFile"); }
bool VkSet::DeleteForceOpenGlFile() { return JavaVkSetPart().CallStatic<bool>("DeleteForceOpenGlFile"); }
bool VkSet::LogicMarkFileIsExists() { return JavaVkSetPart().CallStatic<bool>("LogicMarkFileIsExists"); }
bool VkSet::CreateLogicMarkFile() { return JavaVkSetPart().CallStatic<bool>("CreateLogicMarkFile"); }
bool VkSet::DeleteLogicMarkFile() { return JavaVkSetPart().CallStatic<bool>("DeleteLogicMarkFile"); }

}  // namespace VulkanSet
