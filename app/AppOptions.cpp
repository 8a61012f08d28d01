#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#ifndef COBALT_DEMO_DIR
#define COBALT_DEMO_DIR "demo"
#endif

namespace cobalt_app {
namespace {

std::optional<int> ParseInt(const std::string& text, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<engine::LogType> ParseLevel(const std::string& text) {
  if (text == "log" || text == "info") return engine::LogType::Log;
  if (text == "warning") return engine::LogType::Warning;
  if (text == "error") return engine::LogType::Error;
  if (text == "exception") return engine::LogType::Exception;
  return std::nullopt;
}

}  // namespace

AppOptions DefaultOptions() {
  AppOptions o;
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    data = std::string(home) + "/.local/share";
  } else {
    data = ".";
  }
  o.persistentPath = data + "/cobalt-harbor";
  o.packagedPath = COBALT_DEMO_DIR;
  return o;
}

std::string UsageText() {
  return "usage: cobalt-harbor [options]\n"
         "  --persistent DIR   writable storage (default: the user's data folder)\n"
         "  --packaged DIR     packaged content (default: the built-in demo content)\n"
         "  --frames N         frames to run, 0 = until quit (default 180)\n"
         "  --fps N            frame rate 1..1000, over the game's own (default: the game's, 60)\n"
         "  --log-level L      log, warning, error or exception (default log)\n"
         "  --service-base URL use URL for every web-service and content-network base address\n"
         "  --ca-file FILE     trust the CA certificates in FILE for wss:// besides the system store\n"
         "  --log-frame-record log the first frame a camera ran image effects in, once, and\n"
         "                     the first later one whose mesh draws differ\n"
         "  --help             this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions o) {
  auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--log-frame-record") {
      o.logFrameRecord = true;
      continue;
    }
    static const char* const kWithValue[] = {"--persistent", "--packaged", "--frames", "--fps", "--log-level",
                                               "--service-base", "--ca-file"};
    bool known = false;
    for (const char* name : kWithValue) known = known || arg == name;
    if (!known) return fail(fmt::format("unknown option '{}'", arg));
    if (i + 1 >= args.size()) return fail(fmt::format("option '{}' needs a value", arg));
    const std::string& value = args[++i];
    if (arg == "--persistent" || arg == "--packaged") {
      if (value.empty()) return fail(fmt::format("option '{}' needs a folder", arg));
      (arg == "--persistent" ? o.persistentPath : o.packagedPath) = value;
    } else if (arg == "--ca-file") {
      if (value.empty()) return fail("option '--ca-file' needs a file");
      o.caFile = value;
    } else if (arg == "--service-base") {
      if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
        return fail(fmt::format("--service-base: '{}' is not an http:// or https:// address", value));
      }
      o.serviceBase = value;
    } else if (arg == "--frames") {
      auto n = ParseInt(value, 0, 1 << 30);
      if (!n) return fail(fmt::format("--frames: '{}' is not a whole number of frames (0 or more)", value));
      o.frames = *n;
    } else if (arg == "--fps") {
      auto n = ParseInt(value, 1, 1000);
      if (!n) return fail(fmt::format("--fps: '{}' is not a frame rate from 1 to 1000", value));
      o.frameRate = *n;
    } else {
      auto level = ParseLevel(value);
      if (!level) return fail(fmt::format("--log-level: '{}' is not one of log, warning, error, exception", value));
      o.logLevel = *level;
    }
  }
  return ParseResult{o, {}};
}

}  // namespace cobalt_app
