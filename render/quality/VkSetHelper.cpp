/*
 * Carries the launch flow between the asset store, the stored preferences and the graphics-API
 * plugin. OnLaunchStart records the code of each GPU table, and OnLaunchFinish compares those
 * codes with the patched assets, passes differing tables on through VkSet, reports the plugin's
 * state and then applies the device list. The forced-OpenGL file has two inputs, the stored list
 * result and the player's switch, and SetForceOpenGL combines them. OnLaunchStart has to run
 * before OnLaunchFinish, as the comparison rests on the map it fills.
 */
#include "render/quality/VkSetHelper.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "assets/AssetDataInfo.h"
#include "assets/AssetModule.h"
#include "core/BoundedJson.h"
#include "core/ConfigData.h"
#include "core/FileHelper.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "render/quality/VkSet.h"

namespace Lumora::GameFramework {
namespace {

using VulkanSet::VkSet;

bool IsVulkan() { return engine::SystemInfo::Current().graphicsDeviceType == engine::GraphicsDeviceType::Vulkan; }

std::string ActiveApiName() {
  return std::string(engine::GraphicsDeviceTypeName(engine::SystemInfo::Current().graphicsDeviceType));
}

}  // namespace

void VkSetHelper::OnLaunchStart() {
  ms_fileCodeBefore.clear();
  AssetModule* assets = AssetModule::Instance();
  for (const char* name : FileNames) {
    std::shared_ptr<AssetDataInfo> info;
    if (assets && assets->FindAsset(name, info) && info && info->IsFileExist()) {
      ms_fileCodeBefore[name] = info->code;
    } else {
      ms_fileCodeBefore[name] = "";
    }
  }
}

void VkSetHelper::OnLaunchFinish(bool isRestart) {
  CheckAndApplyGPUConfig(FileNames[0]);
  // Both tables are handed over, but only the result for gpus_r goes into changed; a new gpus_p
  // alone leaves the mark file decisions below as they were.
  const bool changed = CheckAndApplyGPUConfig(FileNames[1]);
  if (!isRestart) {
    ApplyData(changed);
  } else if (changed && VkSet::JavaVkSet().CallStatic<bool>("MarkFileIsExists")) {
    VkSet::JavaVkSet().CallStatic<bool>("DeleteMarkFileUseRFile");
  }
  // Runs after the report, so IsForceOpenGL inside ApplyData still gives the result stored by an
  // earlier launch.
  CheckAndApplyDeviceConfig(kDeviceListName);
}

bool VkSetHelper::CheckAndApplyGPUConfig(const std::string& name) {
  AssetModule* assets = AssetModule::Instance();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->GetPatchInfo(name, info) || !info) return false;
  auto before = ms_fileCodeBefore.find(info->filename);
  // Equal codes mean the launch brought nothing new. A name with no recorded code skips this test,
  // so its table is handed over.
  if (before != ms_fileCodeBefore.end() && before->second == info->code) return false;
  const std::string path = info->GetPersistentDataPath();
  std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadBytesFromFile(path);
  if (!bytes) {
    // Counts as unchanged: the plugin keeps the table it has.
    engine::Debug::LogWarningFormat("VkSetHelper: GPU table {} cannot be read at {}; not handed over", name, path);
    return false;
  }
  VkSet::WriteFileDirect(*bytes, name + ".json");
  return true;
}

void VkSetHelper::ApplyData(bool changed) {
  const auto& vkSet = VkSet::JavaVkSet();
  vkSet.CallStatic("SetEnableState", false);
  const std::string gpu = vkSet.CallStatic<std::string>("GetDeviceGpu");
  const int config = vkSet.CallStatic<int32_t>("GetConfig");
  const int reason = vkSet.CallStatic<int32_t>("GetReason");
  const bool markFile = vkSet.CallStatic<bool>("MarkFileIsExists");
  const bool logicMarkFile = VkSet::JavaVkSetPart().CallStatic<bool>("LogicMarkFileIsExists");
  engine::Debug::LogFormat(
      "[VKQUALITY]GPU:{} graphicsDeviceType:{} deviceModel:{} config:{} reason:{} MarkFileIsExists:{} "
      "LogicMarkFileIsExists:{}",
      gpu, ActiveApiName(), engine::DevicePlatform::Current().GetDeviceModel(), VkSet::ConfigTypeName(config),
      VkSet::ReasonTypeName(reason), markFile ? "True" : "False", logicMarkFile ? "True" : "False");

  std::string desc;
  if (IsVulkan()) {
    if (markFile) desc = vkSet.CallStatic<bool>("DeleteMarkFile") ? "删除MarkFile成功" : "删除MarkFile失败";
  } else {
    // The reason arrives as a plain int, so REASON_NONE and a number outside the enum both end in
    // the default text.
    switch (static_cast<VkSet::ReasonType>(reason)) {
      case VkSet::ReasonType::REASON_FORCE:
        desc = "一票否决";
        if (IsForceOpenGL()) desc += ",配置禁用";
        if (!IsVulkanSwitchOn()) desc += ",手动禁用";
        break;
      case VkSet::ReasonType::REASON_NO_CONFIG:
        desc = "型号未配置";
        break;
      case VkSet::ReasonType::REASON_API_LIMIT:
        desc = "Android版本限制";
        break;
      case VkSet::ReasonType::REASON_VULKAN_VERSION_LIMIT:
        desc = "Vulkan版本限制";
        break;
      case VkSet::ReasonType::REASON_EMULATOR:
        desc = "模拟器";
        break;
      case VkSet::ReasonType::REASON_MARK_FILE:
        desc = "启动闪退";
        break;
      default:
        desc = "Vulkan设置失败";
        break;
    }
    const bool markFileReason = reason == static_cast<int>(VkSet::ReasonType::REASON_MARK_FILE);
    // A mark file that is itself the reason stays until gpus_r changes, otherwise it goes. Reason
    // 6 with changed false keeps it, 6 with changed true deletes it, and 3 deletes it either way.
    if (markFile && (!markFileReason || changed)) vkSet.CallStatic<bool>("DeleteMarkFileUseRFile");
  }

  std::string configText;
  if (config == static_cast<int>(VkSet::ConfigType::P)) {
    configText = "保守表";
  } else if (config == static_cast<int>(VkSet::ConfigType::R)) {
    configText = "乐观表";
  } else {
    configText = logicMarkFile ? "未配置" : "业务未启用";
  }
  OnTraceData(configText, desc);
}

void VkSetHelper::OnTraceData(const std::string& config, const std::string& desc) {
  nlohmann::ordered_json json;
  json["model"] = VkSet::GetPhoneName();
  json["graname"] = VkSet::JavaVkSet().CallStatic<std::string>("GetDeviceGpu");
  json["graversion"] = config;
  json["sysversion"] = VkSet::GetVulkanLevel();
  json["param"] = ActiveApiName();
  json["response_type"] = desc;
  // The replace handler swaps bytes that are not valid UTF-8 for the replacement character; with
  // the default handler, dump would throw on such a model or GPU name.
  SDKTraceDataHelper::TraceData_Custom("vulkan_set", json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool VkSetHelper::IsDeviceListed(std::string_view json, std::string_view model) {
  const nlohmann::json doc = BoundedJson::Parse(json, {kMaxDeviceListBytes, BoundedJson::MaxDepth});
  // JSON of another shape is an answer of false, not an error. The caller therefore stores the
  // list as applied and does not parse it again until its code or the app version changes.
  if (!doc.is_object()) return false;
  auto it = doc.find("AllowDevice");
  if (it == doc.end() || !it->is_array()) return false;
  for (const nlohmann::json& entry : *it) {
    if (entry.is_string() && entry.get_ref<const std::string&>() == model) return true;
  }
  return false;
}

void VkSetHelper::CheckAndApplyDeviceConfig(const std::string& name) {
  AssetModule* assets = AssetModule::Instance();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->FindAsset(name, info) || !info) return;
  const std::string& version = ConfigData::Instance().Version;
  const std::string versionKey = name + "_version";
  // The list is skipped only if both the stored code and the stored version match, so a new
  // version applies an unchanged list again.
  if (engine::PlayerPrefs::GetString(name) == info->code && engine::PlayerPrefs::GetString(versionKey) == version) {
    return;
  }
  const std::string path = info->GetFullPath();
  std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadBytesFromFile(path);
  if (!bytes) {
    engine::Debug::LogWarningFormat("VkSetHelper: device list {} cannot be read at {}; tried again next launch", name,
                                    path);
    return;
  }
  try {
    const std::string text(bytes->begin(), bytes->end());
    const bool listed = IsDeviceListed(text, engine::DevicePlatform::Current().GetDeviceModel());
    // The file is brought in line before the preferences are written, and listed is passed
    // directly because kForceOpenGlKey still holds the old result here. The code and version come
    // last, as they are what makes later launches skip the list.
    SetForceOpenGL(listed, IsVulkanSwitchOn());
    engine::PlayerPrefs::SetInt(kForceOpenGlKey, listed ? 1 : 0);
    engine::PlayerPrefs::SetString(name, info->code);
    engine::PlayerPrefs::SetString(versionKey, version);
  } catch (const std::exception&) {
    // Dropped quietly: nothing stored, so the list is tried again next launch.
  }
}

bool VkSetHelper::IsForceOpenGL() { return engine::PlayerPrefs::GetInt(kForceOpenGlKey, 0) == 1; }
// A missing key reads as 1, so Vulkan is allowed until the player turns it off; a missing
// kForceOpenGlKey above reads as not forced.
bool VkSetHelper::IsVulkanSwitchOn() { return engine::PlayerPrefs::GetInt(kSwitchOnKey, 1) == 1; }
bool VkSetHelper::SupportVulkan() { return VkSet::JavaVkSet().CallStatic<int32_t>("GetConfig") != 0; }

void VkSetHelper::SwitchVulkan(bool on) {
  engine::PlayerPrefs::SetInt(kSwitchOnKey, on ? 1 : 0);
  engine::PlayerPrefs::Save();
  // Turning the switch on does not lift the list: with on true and a listed device the
  // forced-OpenGL file is created all the same.
  SetForceOpenGL(IsForceOpenGL(), on);
}

void VkSetHelper::SetForceOpenGL(bool inConfig, bool switchOn) {
  if (!switchOn || inConfig) {
    VkSet::CreateForceOpenGlFile();
  } else {
    VkSet::DeleteForceOpenGlFile();
  }
}

void VkSetHelper::CreateMarkFile() { VkSet::CreateMarkFile(); }
void VkSetHelper::ForceDeleteMarkFile() { VkSet::ForceDeleteMarkFile(); }
void VkSetHelper::CreateForceOpenGlFile() { VkSet::CreateForceOpenGlFile(); }
void VkSetHelper::DeleteForceOpenGlFile() { VkSet::DeleteForceOpenGlFile(); }
void VkSetHelper::CreateLogicMarkFile() { VkSet::CreateLogicMarkFile(); }
void VkSetHelper::DeleteLogicMarkFile() { VkSet::DeleteLogicMarkFile(); }

}  // namespace Lumora::GameFramework
