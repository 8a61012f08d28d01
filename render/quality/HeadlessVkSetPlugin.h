// The graphics-API plugin on the headless side of the Java bridge: both of
// its classes answer their calls, keeping the GPU tables, the mark files and
// the forced-OpenGL file under persistent storage ("vkset/"). What it reports
// of the device is settable; by default it names the engine's graphics
// device and finds no configuration for it (REASON_NO_CONFIG).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/javabridge/JavaBridge.h"

namespace VulkanSet {

class HeadlessVkSetPlugin {
 public:
  struct Answers {
    std::string deviceGpu;  // empty: the engine's graphics device name
    int32_t config = 0;
    int32_t reason = 2;
    float vulkanLevel = 0.0f;
    std::string phoneName;  // empty: the device model
  };

  static HeadlessVkSetPlugin& Instance();
  // Registers both Java classes with the bridge (again after a bridge reset).
  static void Install();

  Answers answers;
  // The last SetEnableState argument; none until called.
  int enableStateCalls = 0;
  bool enableState = true;

  // The files the plugin keeps, below <persistent>/vkset.
  static std::filesystem::path Folder();
  static std::filesystem::path TablePath(const std::string& name) { return Folder() / "tables" / name; }
  static std::filesystem::path MarkFilePath() { return Folder() / "mark_file"; }
  static std::filesystem::path LogicMarkFilePath() { return Folder() / "logic_mark_file"; }
  static std::filesystem::path ForceOpenGlFilePath() { return Folder() / "force_opengl"; }

  // Defaults again; the files stay (they belong to the storage).
  void Reset();

  engine::javabridge::JavaValue CallVkSet(std::string_view method, const std::vector<engine::javabridge::JavaValue>& args);
  engine::javabridge::JavaValue CallVkSetPart(std::string_view method);
};

}  // namespace VulkanSet
