/*
 * Answers the bridge's static calls by method name, from settable values, engine facts or files on
 * disk. Install registers one adapter per Java class, and both lead to the single shared plugin
 * object. The mark files carry their state by mere existence, so it outlives the process, while
 * the answers and the enable state live in memory. A method name that is not recognised gets a
 * default JavaValue.
 */
#include "render/quality/HeadlessVkSetPlugin.h"

#include <fstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/SystemInfo.h"
#include "render/quality/VkSet.h"

namespace VulkanSet {
namespace {

using engine::javabridge::JavaValue;
namespace fs = std::filesystem;

// Opening for append creates a missing file and leaves the content of an existing one alone, so a
// repeated call also returns true. A directory that could not be made shows up as a failed open.
bool CreateFile(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  return static_cast<bool>(out);
}

// True means that something was removed; a missing file and a file system error both give false,
// without an exception.
bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

class ClassAdapter : public engine::javabridge::HeadlessJavaClass {
 public:
  explicit ClassAdapter(bool part) : m_part(part) {}
  // Looks the plugin up on each call and keeps no state but the choice of class. The second class
  // takes no arguments, so they are dropped.
  JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>& args) override {
    HeadlessVkSetPlugin& plugin = HeadlessVkSetPlugin::Instance();
    return m_part ? plugin.CallVkSetPart(method) : plugin.CallVkSet(method, args);
  }

 private:
  bool m_part;
};

}  // namespace

HeadlessVkSetPlugin& HeadlessVkSetPlugin::Instance() {
  // Constructed on first use and kept until the program ends, so the adapters need no pointer to
  // it.
  static HeadlessVkSetPlugin plugin;
  return plugin;
}

void HeadlessVkSetPlugin::Install() {
  engine::javabridge::JavaBridge::Register(VkSet::kVkSetClass, std::make_shared<ClassAdapter>(false));
  engine::javabridge::JavaBridge::Register(VkSet::kVkSetPartClass, std::make_shared<ClassAdapter>(true));
}

fs::path HeadlessVkSetPlugin::Folder() { return fs::path(engine::Application::PersistentDataPath()) / "vkset"; }

// As the files stay, MarkFileIsExists can still answer true afterwards.
void HeadlessVkSetPlugin::Reset() {
  answers = Answers{};
  enableStateCalls = 0;
  enableState = true;
}

// The C++ type of each returned value selects the kind of JavaValue, so bool, int32_t, float and
// string answers must keep their types.
JavaValue HeadlessVkSetPlugin::CallVkSet(std::string_view method, const std::vector<JavaValue>& args) {
  if (method == "WhiteFile") {
    // With a wrong number of arguments or a wrong type the pointers are null, and the call returns
    // without writing.
    const auto* name = args.size() == 2 ? std::get_if<std::string>(&args[0]) : nullptr;
    const auto* bytes = args.size() == 2 ? std::get_if<std::vector<uint8_t>>(&args[1]) : nullptr;
    if (!name || !bytes || name->find('/') != std::string::npos) return {};
    const fs::path path = TablePath(*name);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Truncation replaces the old table whole, so a shorter one leaves no old bytes at its end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return {};
  }
  if (method == "SetEnableState") {
    // Counted even when the argument is missing or not a bool; enableState then keeps its value.
    ++enableStateCalls;
    if (!args.empty()) {
      if (const bool* on = std::get_if<bool>(&args[0])) enableState = *on;
    }
    return {};
  }
  if (method == "GetDeviceGpu") {
    // The fallback is read at call time, so a later change of the engine's device name shows here.
    return answers.deviceGpu.empty() ? engine::SystemInfo::Current().graphicsDeviceName : answers.deviceGpu;
  }
  if (method == "GetConfig") return answers.config;
  if (method == "GetReason") return answers.reason;
  if (method == "MarkFileIsExists") return Exists(MarkFilePath());
  if (method == "CreateMarkFile") return CreateFile(MarkFilePath());
  // Both method names remove the same file.
  if (method == "DeleteMarkFile" || method == "DeleteMarkFileUseRFile") return DeleteFile(MarkFilePath());
  if (method == "GetVulkanLevel") return answers.vulkanLevel;
  if (method == "GetPhoneName") {
    return answers.phoneName.empty() ? engine::DevicePlatform::Current().GetDeviceModel() : answers.phoneName;
  }
  return {};
}

// These two files are separate from the mark file of the first class, so creating or deleting one
// leaves the others untouched.
JavaValue HeadlessVkSetPlugin::CallVkSetPart(std::string_view method) {
  if (method == "CreateForceOpenGlFile") return CreateFile(ForceOpenGlFilePath());
  if (method == "DeleteForceOpenGlFile") return DeleteFile(ForceOpenGlFilePath());
  if (method == "LogicMarkFileIsExists") return Exists(LogicMarkFilePath());
  if (method == "CreateLogicMarkFile") return CreateFile(LogicMarkFilePath());
  if (method == "DeleteLogicMarkFile") return DeleteFile(LogicMarkFilePath());
  return {};
}

}  // namespace VulkanSet
