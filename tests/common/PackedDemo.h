// The build's packed demo content (samples/PackDemo.cmake) mounted as the
// client finds it: the packaged folder copied into the streaming assets, its
// protected asset-to-bundle table read with the build's cipher key, and the
// modules that load from bundles started. Header-only.
#pragma once

#include <filesystem>

#include "assets/AssetModule.h"
#include "assets/CacheModule.h"
#include "assets/KyrSecure.h"
#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/TimerModule.h"
#include "engine/Application.h"

namespace testing_support {

// <build>/tests/<binary> -> <build>.
inline std::filesystem::path TestBuildDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

inline std::filesystem::path PackedDemoDir() { return TestBuildDir() / "demo"; }

// Mounts the packed demo; false when the build has none.
inline bool MountPackedDemo() {
  namespace fs = std::filesystem;
  using namespace Lumora::GameFramework;
  const fs::path demo = PackedDemoDir();
  const fs::path key = TestBuildDir() / "demo-keys" / "kyrsecure.key";
  if (!fs::exists(demo / "Resources" / "version.json") || !fs::exists(key)) return false;
  fs::copy(demo, engine::Application::StreamingAssetsPath(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Security::KyrSecure::SetKeyFile(key.string());
  Security::KyrSecure::Reset();
  ConfigData::Reset();
  return true;
}

// Adds the content modules, then `AlsoAdd` (more modules, added before any starts), and
// starts the loaders.
template <typename... AlsoAdd>
void StartContentModules() {
  using namespace Lumora::GameFramework;
  auto& modules = ModuleManager::Instance();
  modules.Add<TimerModule>(true);
  modules.Add<AssetModule>(true);
  modules.Add<CacheModule>(true);
  modules.Add<LoadModule>(true);
  modules.Add<ResourceModule>(true);
  (modules.Add<AlsoAdd>(true), ...);
  AssetModule::Instance()->Init();
  LoadModule::Instance()->Init();
  ResourceModule::Instance()->Init();
}

}  // namespace testing_support
