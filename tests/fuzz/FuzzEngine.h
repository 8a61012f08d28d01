// The fuzzers run without an engine of their own; a replay inside a test has
// one. The fuzzer's engine is never destroyed: at exit it would outlive the
// engine's own registries.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace fuzz_support {

// `name` is the fuzzer's folder under the temporary directory.
inline void EnsureEngine(const std::string& name) {
  if (engine::Engine::Current()) return;
  engine::Logger::SetStderrEnabled(false);
  engine::EngineOptions options;
  const auto root = std::filesystem::temp_directory_path() / name;
  options.persistentDataPath = (root / "persistent").string();
  options.packagedPath = (root / "packaged").string();
  options.usePreferences = false;
  static const engine::Engine* const kept = new engine::Engine(options);
  (void)kept;
}

}  // namespace fuzz_support
