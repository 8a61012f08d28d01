// Command-line options of the client executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace cobalt_app {

struct AppOptions {
  std::string persistentPath;  // writable storage
  std::string packagedPath;    // read-only packaged content
  int frames = 180;            // frames to run; 0 runs until quit
  // Frame rate of the real-time loop when given: it wins over the rate the
  // game sets (the stored preference, the scripts). Unset, the game's holds.
  std::optional<int> frameRate;
  engine::LogType logLevel = engine::LogType::Log;
  // Replaces every service base address of the build configuration (the
  // address formats stay); empty keeps the configured ones.
  std::string serviceBase;
  // A CA file that wss:// connections trust besides the system store (never
  // instead of checking); empty: the system store alone.
  std::string caFile;
  // Logs, once, the record of the first frame in which a camera ran its
  // image step or image effects.
  bool logFrameRecord = false;
  bool help = false;
};

struct ParseResult {
  std::optional<AppOptions> options;
  std::string error;  // set when options is empty
};

// Defaults: persistent storage under the user's data folder, packaged
// content from the build's demo folder.
AppOptions DefaultOptions();
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions defaults = DefaultOptions());
std::string UsageText();

}  // namespace cobalt_app
